/*
 * Turns one day's levels into row records and serves them to the list. LoadData fills _data,
 * reloads the list and sets the scroll position; the list's callbacks then only read those
 * records. Init has to connect the list and the row template first, or LoadData logs an error and
 * changes nothing. lastLevelUnlocked, set by LoadData, decides the lock flags and the scroll
 * target.
 */
#include "Scripts/Menu/Scroll/LevelScrollerController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menu/Scroll/LevelCellView.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/ListView.h"

void LevelScrollerController::BindMethods(engine::MethodTable<LevelScrollerController>& m) {
    m.Add("CallMeMaybe", &LevelScrollerController::CallMeMaybe);
}
ENGINE_REGISTER_SCRIPT(LevelScrollerController);

namespace {
constexpr int kSurpriseSprites = 29;
constexpr int kRowsAbove = 2;
constexpr int kRowsInEndStop = 9;
constexpr float kEndStopExtra = 25;

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

LevelScrollerController& LevelScrollerController::Instance() {
    if (LevelScrollerController* alive = _instance.TryGet()) return *alive;
    engine::Engine& e = engine::Engine::Current();
    LevelScrollerController* instance = e.FindObjectOfType<LevelScrollerController>();
    if (!instance) instance = &e.CreateObjectWith<LevelScrollerController>("LevelScrollerController");
    // Stored before Init, so a call to Instance made while Init runs gets this same object.
    _instance = instance;
    instance->Init();
    return *instance;
}

void LevelScrollerController::Start() {
    if (!init) Init();
}

void LevelScrollerController::Init() {
    if (init) return;
    // Set before the lookups, so Start and Instance can come in either order and a failed lookup
    // is not repeated.
    init = true;
    _data.clear();
    const std::string listName = fields().value("myScroller", std::string());
    const std::string templatePath = fields().value("levelCellViewTemplate", std::string());
    if (!listName.empty())
        if (engine::GameObject* go = engine().Find(listName)) myScroller = go->GetComponent<engine::ListView>();
    if (!templatePath.empty()) levelCellViewTemplate = engine().resources().LoadTemplate(templatePath);
    if (!HasList()) {
        engine::Log::Error("LevelScrollerController on \"" + gameObject().name() +
                           "\" has no level list or row template: it shows nothing");
        return;
    }
    myScroller->SetDataSource(this);
}

bool LevelScrollerController::HasList() const { return myScroller.alive() && levelCellViewTemplate; }

int LevelScrollerController::GetNumberOfCells(engine::ListView&) { return static_cast<int>(_data.size()); }

float LevelScrollerController::GetCellViewSize(engine::ListView&, int) { return kRowHeight; }

engine::ListRowView* LevelScrollerController::GetCellView(engine::ListView&, int dataIndex, int) {
    // The cast yields null when the template's row is not a LevelCellView, and the list then
    // receives no row.
    auto* row = dynamic_cast<LevelCellView*>(myScroller->DequeueRow(*levelCellViewTemplate));
    if (!row) return nullptr;
    row->SetData(_data.at(static_cast<std::size_t>(dataIndex)));
    return row;
}

bool LevelScrollerController::IsCellLocked(int dataIndex) const {
    return _data.at(static_cast<std::size_t>(dataIndex)).levelLocked;
}

// With "{0} Слова, {1} Буквы", 6 words and 4 letters give "6 Слов, 4 Буквы". A text without those
// Russian words only has its numbers filled in.
std::string LevelScrollerController::LevelDetail(const std::string& wordsText, int words, int letters) {
    std::string detail = wordsText;
    ReplaceAll(detail, "{0}", std::to_string(words));
    ReplaceAll(detail, "{1}", std::to_string(letters));
    if (words >= 5) ReplaceAll(detail, "Слова", "Слов");
    if (letters >= 5) ReplaceAll(detail, "Буквы", "Букв");
    return detail;
}

void LevelScrollerController::LoadData(int idDay) {
    if (!HasList()) {
        engine::Log::Error("LevelScrollerController has no level list: day " + std::to_string(idDay) + " not shown");
        return;
    }
    engine::Engine& e = engine();
    TheTransporter& transporter = TheTransporter::Instance();
    lastLevelUnlocked = SaveManager::Instance().LoadDayProgression(transporter.currentLang, idDay);
    const auto daySprite = e.resources().LoadSprite("Sprites/day" + std::to_string(idDay + 1));
    std::vector<std::shared_ptr<const engine::Sprite>> surpriseSprites;
    for (int n = 1; n <= kSurpriseSprites; ++n) surpriseSprites.push_back(e.resources().LoadSprite("Sprites/surprise" + std::to_string(n)));
    LocalizationManager& texts = LocalizationManager::Instance();
    const std::string levelText = texts.GetFieldLocalized("levelGenericText");
    const std::string wordsText = texts.GetFieldLocalized("wordsGenericText");
    const std::string surpriseText = texts.GetFieldLocalized("supriseLevelGenericText");
    const int count = transporter.GetDayLevelsCount(idDay);
    const auto& colors = GameParameters::daysColors.at(static_cast<std::size_t>(idDay));

    _data.clear();
    _data.reserve(static_cast<std::size_t>(count));
    int ordinary = 0;
    int surprise = 0;
    for (int i = 0; i < count; ++i) {
        LevelScrollerData row;
        // Surprise levels take no number: difficulties 10, 60, 20 give level 1, a surprise, level
        // 2. Each one uses the next surprise sprite, and a thirtieth in the same day would make
        // at() throw.
        if (transporter.GetLevelDifficulty(idDay, i) >= 50) {
            row.levelName = surpriseText;
            row.levelImage = surpriseSprites.at(static_cast<std::size_t>(surprise++));
        } else {
            row.levelName = levelText;
            ReplaceAll(row.levelName, "{0}", std::to_string(++ordinary));
            row.levelImage = daySprite;
        }
        const WordSet& words = transporter.GetLevel(idDay, i);
        // The first word stands for the whole set. Code points are counted because a Cyrillic
        // letter takes two bytes in UTF-8: "Слово" is 5 letters but 10 bytes.
        const int letters = words.empty() ? 0 : static_cast<int>(engine::Utf8::CodePoints(words.front()).size());
        row.levelDetail = LevelDetail(wordsText, static_cast<int>(words.size()), letters);
        row.colorHex = ColorsManager::HexToColor(colors.at(static_cast<std::size_t>(i % 5)));
        // With a saved progress of 4, rows 0 to 3 are solved, row 4 is current and later rows are
        // locked. Once progress equals the level count, no row is current.
        row.levelLocked = i > lastLevelUnlocked;
        row.currentLevel = i == lastLevelUnlocked;
        _data.push_back(std::move(row));
    }
    myScroller->Reload(0);
    JumpToIndex();
}

void LevelScrollerController::JumpToIndex() {
    if (!HasList()) return;
    // The percentage is for the transporter's current day, while the rows and lastLevelUnlocked
    // come from the last LoadData, so both must mean the same day.
    TheTransporter& transporter = TheTransporter::Instance();
    const int d = transporter.currentDay;
    SaveManager& saves = SaveManager::Instance();
    const auto orders = saves.LoadLevelOrder();
    const int length = static_cast<int>(orders.at(static_cast<std::size_t>(d)).size());
    // Integer division rounds down, so 299 of 300 gives 99 and an unfinished day is not taken for
    // a complete one.
    const int p = length == 0 ? 0 : saves.LoadDayProgression(transporter.currentLang, d) * 100 / length;
    if (p == 100) {
        myScroller->SetScrollPosition(0);
        return;
    }
    // Keeps two rows visible above the next level, up to an end stop. With 20 rows m is 11: level
    // index 5 scrolls to 3 * 55 = 165, while index 16 gives k = 14 and stops at 11 * 55 + 25 =
    // 630.
    const int k = std::max(lastLevelUnlocked - kRowsAbove, 0);
    const int m = static_cast<int>(_data.size()) - kRowsInEndStop;
    myScroller->SetScrollPosition(k > m ? static_cast<float>(m) * kRowHeight + kEndStopExtra
                                        : static_cast<float>(k) * kRowHeight);
}
