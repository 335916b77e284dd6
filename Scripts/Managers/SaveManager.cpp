/*
 * Turns typed save and load calls into reads and writes of named keys in two preference stores.
 * The plain store takes the first-launch flag, language, app version and level orders; the secure
 * store takes clues, last colour, progress and the rating flag. No saved value is cached here, so
 * a load goes to the store each time. Keys for a day or level come from helpers that check their
 * indices first, so a bad index throws before a value is read or written. FirstLaunch has to run
 * before the first LoadLang, because an absent language reads as index 0, not as the system
 * language.
 */
#include "Scripts/Managers/SaveManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"

void SaveManager::BindMethods(engine::MethodTable<SaveManager>& m) { m.Add("CallMeMaybe", &SaveManager::CallMeMaybe); }
ENGINE_REGISTER_SCRIPT(SaveManager);

namespace {
constexpr int kLanguageCount = GameParameters::langCount;
constexpr int kDayCount = 7;
constexpr int kEnglish = 1;

// The message spells out the range, so it has to change together with kLanguageCount; the same
// goes for CheckDay and kDayCount.
void CheckLanguage(int lang) {
    if (lang < 0 || lang >= kLanguageCount)
        throw std::out_of_range("language index " + std::to_string(lang) + " is outside 0 to 9");
}

void CheckDay(int idDay) {
    if (idDay < 0 || idDay >= kDayCount)
        throw std::out_of_range("day index " + std::to_string(idDay) + " is outside 0 to 6");
}
}  // namespace

SaveManager& SaveManager::Instance() {
    auto [instance, created] = ManagerInstance<SaveManager>::Get(_instance, "SaveManager");
    if (created) instance->Init();
    return *instance;
}

void SaveManager::Init() { engine().DontDestroyOnLoad(gameObject()); }

// Throws when the services hold no stores, so callers can use the returned reference without a
// check of their own.
engine::PreferenceStores& SaveManager::Stores() {
    engine::PreferenceStores* stores = engine::Engine::Current().services().prefs.get();
    if (!stores) throw std::logic_error("no preference stores");
    return *stores;
}

// Only the part before the first separator counts, in lower case: "PT_br" is cut to "pt" and gives
// 6. An empty or unlisted code matches nothing and gives English.
int SaveManager::LanguageIndexOf(std::string_view languageCode) {
    std::string code;
    for (char c : languageCode) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values, which non-ASCII bytes can be.
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // These indices are saved under "Lang" and built into the progress keys, so renumbering them
    // would attach existing saves to another language. The three Norwegian codes share index 9.
    static const std::pair<const char*, int> kCodes[] = {
        {"de", 0}, {"en", 1}, {"es", 2}, {"fr", 3}, {"it", 4}, {"sv", 5}, {"pt", 6},
        {"ru", 7}, {"nl", 8}, {"no", 9}, {"nb", 9}, {"nn", 9},
    };
    for (const auto& [name, index] : kCodes)
        if (code == name) return index;
    return kEnglish;
}

bool SaveManager::FirstLaunch() {
    engine::PlainPrefs& plain = Stores().Plain();
    // Any stored value other than 1 still counts as a first launch.
    if (plain.GetInt("notFirstLaunch", 0) == 1) return false;
    // The flag and the language commit together: a flag saved without its language would
    // open every later start in language 0.
    engine::PrefsTransaction scope(Stores());
    plain.SetInt("notFirstLaunch", 1);
    std::optional<engine::LocaleInfo> locale = engine::Engine::Current().services().locale->SystemLocale();
    // With no system locale the code is empty, which ends in English.
    int lang = LanguageIndexOf(locale ? locale->language : std::string());
    // A language whose level table this build lacks would open on an empty board.
    if (!LevelTables::Has(lang)) {
        engine::Log::Warning("No level table for the system language yet; playing in English");
        lang = kEnglish;
    }
    SaveLang(lang);
    return true;
}

// A bad value is replaced only in the result; the store keeps it. reportedLang_ starts at 0, a
// valid index, so the first bad value always differs from it and is logged: a stored 12 logs once
// and returns 1 on every call.
int SaveManager::LoadLang() {
    const int lang = Stores().Plain().GetInt("Lang", 0);
    if (lang >= 0 && lang < kLanguageCount) return lang;
    if (reportedLang_ != lang) {
        reportedLang_ = lang;
        engine::Log::Error("Saved language " + std::to_string(lang) + " is not a language; playing in English");
    }
    return kEnglish;
}

void SaveManager::SaveLang(int idLang) { Stores().Plain().SetInt("Lang", idLang); }

void SaveManager::SetCurrentAppVersion() {
    Stores().Plain().SetString("AppVersion", engine::Engine::Current().services().app->Version());
}

std::string SaveManager::GetLastAppVersion() { return Stores().Plain().GetString("AppVersion", ""); }

int SaveManager::LoadClues() { return Stores().Secure().GetInt("Clues", 10); }

void SaveManager::SaveClues(int nb) { Stores().Secure().SetInt("Clues", nb); }

std::string SaveManager::LoadLastColor() { return Stores().Secure().GetString("lastColor", ""); }

// Stored by name, so the saved value does not depend on the order of the enum.
void SaveManager::SaveLastColor(GameParameters::colorsList col) {
    Stores().Secure().SetString("lastColor", GameParameters::NameOf(col));
}

// Language 4 and day 2 give "DayLevelUnlocked42". There is no separator, so keys stay distinct
// only while language and day are one digit each.
std::string SaveManager::DayProgressionKey(int lang, int idDay) {
    CheckLanguage(lang);
    CheckDay(idDay);
    return "DayLevelUnlocked" + std::to_string(lang) + std::to_string(idDay);
}

// The level comes last because it alone may have several digits: language 1, day 3, level 12 give
// "CurrentWords1312".
std::string SaveManager::ProgressionWordsKey(int lang, int idDay, int idLevel) {
    CheckLanguage(lang);
    CheckDay(idDay);
    if (idLevel < 0) throw std::out_of_range("level index " + std::to_string(idLevel) + " is negative");
    return "CurrentWords" + std::to_string(lang) + std::to_string(idDay) + std::to_string(idLevel);
}

// No language in this key: all languages share one level order, while progress is kept per
// language.
std::string SaveManager::LevelOrderKey(int idDay) {
    CheckDay(idDay);
    return "OrderDay" + std::to_string(idDay);
}

int SaveManager::LoadDayProgression(int lang, int idDay) {
    return Stores().Secure().GetInt(DayProgressionKey(lang, idDay), 0);
}

void SaveManager::SaveDayProgression(int lang, int idDay, int progression) {
    Stores().Secure().SetInt(DayProgressionKey(lang, idDay), progression);
}

void SaveManager::SaveProgressionWords(int lang, int idDay, int idLevel, const std::vector<int>& currentWords) {
    Stores().Secure().SetIntArray(ProgressionWordsKey(lang, idDay, idLevel), currentWords);
}

// The last two arguments describe the default, a length of 1 filled with 99, so callers can tell
// "nothing saved" from real progress.
std::vector<int> SaveManager::LoadProgressionWords(int lang, int idDay, int idLevel) {
    return Stores().Secure().GetIntArray(ProgressionWordsKey(lang, idDay, idLevel), 1, 99);
}

void SaveManager::DeleteProgressionWords(int lang, int idDay, int idLevel) {
    Stores().Secure().DeleteKey(ProgressionWordsKey(lang, idDay, idLevel));
}

void SaveManager::SaveLevelOrder(const std::vector<std::vector<int>>& levelOrder) {
    // Checked before the transaction opens, so a list that is too short leaves the saved orders
    // untouched.
    if (levelOrder.size() < kDayCount)
        throw std::invalid_argument("a level order needs 7 days, got " + std::to_string(levelOrder.size()));
    engine::PreferenceStores& stores = Stores();
    // One commit for all seven, so a crash never leaves a length over missing elements.
    engine::PrefsTransaction transaction(stores);
    for (int d = 0; d < kDayCount; ++d)
        engine::PlainIntArray::Write(stores.Plain(), LevelOrderKey(d), levelOrder[static_cast<std::size_t>(d)]);
}

std::vector<std::vector<int>> SaveManager::LoadLevelOrder() {
    engine::PlainPrefs& plain = Stores().Plain();
    std::vector<std::vector<int>> days(kDayCount);
    for (int d = 0; d < kDayCount; ++d) {
        const std::string key = LevelOrderKey(d);
        const int length = plain.GetInt(engine::PlainIntArray::LengthKey(key), 0);
        // A negative length costs only its own day: the entry stays the empty vector made above
        // and the loop goes on to the next day.
        if (length < 0) {
            engine::Log::Error("Saved level order " + key + " has a negative length " + std::to_string(length) +
                               "; it reads as empty");
            continue;
        }
        days[static_cast<std::size_t>(d)] = engine::PlainIntArray::Read(plain, key);
    }
    return days;
}

// A new key in the secure store must be added here too, or its value is not carried over. Word
// keys are listed only for levels below levelsPerDay.
std::vector<std::string> SaveManager::SecureKeyNames() {
    std::vector<std::string> names{"Clues", "lastColor", "GameRated"};
    for (int lang = 0; lang < kLanguageCount; ++lang)
        for (int day = 0; day < 7; ++day) {
            names.push_back(DayProgressionKey(lang, day));
            for (int level = 0; level < LevelsParameters::levelsPerDay; ++level)
                names.push_back(ProgressionWordsKey(lang, day, level));
        }
    return names;
}

bool SaveManager::HasRatedGame() { return Stores().Secure().GetInt("GameRated", 0) == 1; }

void SaveManager::RateGame() { Stores().Secure().SetInt("GameRated", 1); }

// Progress counts levels, so a day of 20 is complete at 20 and not at 19. One incomplete day makes
// the whole result false.
bool SaveManager::IsGameFinished() {
    TheTransporter& transporter = TheTransporter::Instance();
    const int lang = transporter.currentLang;
    bool finished = true;
    for (int d = 0; d < kDayCount; ++d) {
        const int count = transporter.GetDayLevelsCount(d);
        const int progress = LoadDayProgression(lang, d);
        // A day with no loaded order has nothing played in it yet.
        finished = finished && count > 0 && progress >= count;
    }
    return finished;
}
