/*
 * Fills the on-screen labels and answers look-ups by key, using the language tables of
 * InterfaceTexts. A key becomes an index through the key map, and that index picks the text in the
 * language's table. SetSceneLocalized, GetFieldLocalized and GetRandomField read the saved
 * language afresh on each call, so the manager holds no language of its own. Plain labels take
 * their text from a second, prepared list that PlainTexts builds once per language and that keeps
 * the same index order as the table.
 */
#include "Scripts/Managers/LocalizationManager.h"

#include <array>
#include <memory>
#include <optional>

#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"

void LocalizationManager::BindMethods(engine::MethodTable<LocalizationManager>& m) {
    m.Add("CallMeMaybe", &LocalizationManager::CallMeMaybe);
    m.Add("SetSceneLocalized", &LocalizationManager::SetSceneLocalized);
}
ENGINE_REGISTER_SCRIPT(LocalizationManager);

namespace {

constexpr std::string_view kNameMark = "***";

std::string ReplaceAll(std::string text, std::string_view mark, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that itself holds the mark is
    // not replaced again and the loop ends. With "a***b" and "XY" the mark is found at 1, the text
    // becomes "aXYb" and the next search starts at 3. The mark must not be empty, or every
    // position would match.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// What a plain label shows for each key of a language: none for a text of alternatives.
const std::vector<std::optional<std::string>>& PlainTexts(int lang) {
    // One slot per language, filled at the first request and kept for the rest of the program, so
    // the reference returned below stays valid.
    static std::array<std::unique_ptr<const std::vector<std::optional<std::string>>>, InterfaceTexts::kLanguageCount> cache;
    // The index is not checked here: the caller must pass a language from 0 to kLanguageCount - 1.
    auto& slot = cache[static_cast<std::size_t>(lang)];
    if (!slot) {
        const std::vector<std::string>& table = LocalizationManager::GetArrayLocalization(lang);
        auto plain = std::make_unique<std::vector<std::optional<std::string>>>();
        plain->reserve(table.size());
        for (const std::string& text : table) {
            // An entry with alternatives still takes a place, as an empty optional, so that an
            // index from the key map fits this list as well as the table.
            if (text.find('#') != std::string::npos)
                plain->emplace_back(std::nullopt);
            else
                plain->emplace_back(ReplaceAll(text, kNameMark, table[0]));
        }
        // The slot is set once the list is complete; an exception during the build leaves it empty
        // and the next call builds again.
        slot = std::move(plain);
    }
    return *slot;
}

bool IsLanguage(int lang) { return lang >= 0 && lang < InterfaceTexts::kLanguageCount; }

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
    auto [instance, created] = ManagerInstance<LocalizationManager>::Get(_instance, "LocalizationManager");
    if (created) instance->Init();
    return *instance;
}

void LocalizationManager::Init() { engine().DontDestroyOnLoad(gameObject()); }

int LocalizationManager::SavedLang() { return SaveManager::Instance().LoadLang(); }

void LocalizationManager::SetSceneLocalized() { SetGameLangage(SavedLang()); }

void LocalizationManager::SetGameLangage(int lang) {
    // This has to come before PlainTexts, which indexes its cache with the value as it is.
    if (!IsLanguage(lang)) lang = InterfaceTexts::kEnglish;
    const std::vector<std::string>& table = GetArrayLocalization(lang);
    const std::vector<std::optional<std::string>>& plain = PlainTexts(lang);
    const InterfaceTexts::KeyMap& keys = GetLabelToInt();

    const std::vector<engine::Text*> labels = engine::Engine::Current().FindObjectsOfType<engine::Text>();
    // Plain labels first, then rich ones.
    for (engine::Text* label : labels) {
        if (label->kind != engine::TextKind::Plain) continue;
        const auto it = keys.find(label->gameObject().name());
        if (it == keys.end()) continue;
        // The key map's index is used without a bounds check, so each language table must be long
        // enough for every key.
        const std::optional<std::string>& text = plain[static_cast<std::size_t>(it->second)];
        // An empty optional leaves the label with the text it already had.
        if (text) label->text = *text;
    }
    for (engine::Text* label : labels) {
        if (label->kind != engine::TextKind::Rich) continue;
        const auto it = keys.find(label->gameObject().name());
        if (it != keys.end()) label->text = table[static_cast<std::size_t>(it->second)];
    }
}

std::string LocalizationManager::GetFieldLocalized(std::string_view idLabel) {
    const std::vector<std::string>& table = GetArrayLocalization(SavedLang());
    const int index = InterfaceTexts::IndexOf(idLabel);
    // A negative index means an unknown key and falls back to entry 0, the one that also replaces
    // "***" in plain labels. The text is returned as stored, so any "***" or "#" in it reaches the
    // caller.
    return table[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

std::string LocalizationManager::GetRandomField(std::string_view idLabel) {
    const std::vector<std::string>& table = GetArrayLocalization(SavedLang());
    const int index = InterfaceTexts::IndexOf(idLabel);
    if (index < 0) return {};
    // The pieces are views into the table's own string; the one drawn is copied when it is
    // returned.
    const std::string_view text = table[static_cast<std::size_t>(index)];
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The piece is stored before the end is tested, so there is at least one even for a text
    // without "#". "a#b#" gives "a", "b" and an empty piece, because nothing follows the last "#".
    while (true) {
        const std::size_t hash = text.find('#', start);
        pieces.push_back(text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    const int n = static_cast<int>(pieces.size());
    int r = engine::Engine::Current().services().random->Range(0, n);
    // Valid indexes run from 0 to n - 1; a draw outside them falls back to the first piece.
    if (r < 0 || r >= n) r = 0;
    return std::string(pieces[static_cast<std::size_t>(r)]);
}

const std::vector<std::string>& LocalizationManager::GetArrayLocalization(int lang) {
    switch (lang) {
        case 0: return GetArrayLocalizationAL();
        case 1: return GetArrayLocalizationEN();
        case 2: return GetArrayLocalizationES();
        case 3: return GetArrayLocalizationFR();
        case 4: return GetArrayLocalizationIT();
        case 5: return GetArrayLocalizationSW();
        case 6: return GetArrayLocalizationPO();
        case 7: return GetArrayLocalizationRU();
        case 8: return GetArrayLocalizationNL();
        case 9: return GetArrayLocalizationNO();
        // GetFieldLocalized and GetRandomField pass the saved value straight in and rely on this
        // case when it is out of range.
        default: return GetArrayLocalizationEN();
    }
}

const InterfaceTexts::KeyMap& LocalizationManager::GetLabelToInt() { return InterfaceTexts::Keys(); }

// The number each of these passes on must match its case in GetArrayLocalization: language 3 goes
// to GetArrayLocalizationFR, which asks for table 3.
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationAL() { return InterfaceTexts::Get(0); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationEN() { return InterfaceTexts::Get(1); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationES() { return InterfaceTexts::Get(2); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationFR() { return InterfaceTexts::Get(3); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationIT() { return InterfaceTexts::Get(4); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationSW() { return InterfaceTexts::Get(5); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationPO() { return InterfaceTexts::Get(6); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationRU() { return InterfaceTexts::Get(7); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationNL() { return InterfaceTexts::Get(8); }
const std::vector<std::string>& LocalizationManager::GetArrayLocalizationNO() { return InterfaceTexts::Get(9); }
