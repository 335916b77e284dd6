#pragma once
// The game screen driven like a player: the game's assets (with a stand-in "menu" scene while the
// game has none), a level opened as the menu opens it, times counted from the board's first
// frame, and helpers to find tiles by letter and read what is saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/CluesCount.h"
#include "Scripts/Debug/LevelStart.h"
#include "Scripts/Game/GameElementsHandler.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/PanelNextManager.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace board_test {

// The game's assets, copied once per test binary, with the stand-in "menu" when needed.
inline const std::filesystem::path& TestAssets() {
    static engine::TempFolder folder{"velmora-board-assets-"};
    static const bool copied = [] {
        std::filesystem::copy(VELMORA_ASSETS_DIR, folder.path(), std::filesystem::copy_options::recursive);
        if (!std::filesystem::exists(folder / "Scenes/menu.json"))
            folder.Write("Scenes/menu.json", R"({"objects":[
                {"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
                 "components":[{"type":"Camera","orthographicSize":5}]},
                {"name":"menuStandIn"}]})");
        return true;
    }();
    (void)copied;
    return folder.path();
}

class BoardWorld : public ::testing::Test {
protected:
    static constexpr int kFps = 60;

    // A platform on the test assets and the data folder of this test (a second call plays a
    // later launch on the same saves). Starts on the stand-in menu.
    void Start() {
        platform_.reset();
        engine::HeadlessOptions options = engine::HeadlessOptionsWithPrefs(TestAssets().string());
        options.dataDirectory = data_.path();
        options.services.seed = seed;
        if (wrapStores) {
            auto open = options.openPrefs;
            options.openPrefs = [open, wrap = wrapStores](const std::filesystem::path& folder) { return wrap(open(folder)); };
        }
        platform_ = std::make_unique<engine::HeadlessPlatform>(std::move(options));
        platform_->StartScene("menu");
        Frames(1);
    }

    // Opens a level as the menu does after what --level sets; returns once the board has run
    // its first frame, which is time 0 for At().
    void Open(int lang, int day, int level, bool firstLaunch = false, const std::function<void()>& beforeLoad = {}) {
        if (!platform_) Start();
        const auto problem = LevelStart::Prepare(lang, day, level);
        ASSERT_FALSE(problem) << *problem;
        TheTransporter::Instance().firstLaunch = firstLaunch;
        if (beforeLoad) beforeLoad();
        ScenesManager::Instance().loadScene("game", LoadingMode::Orange, 0.5f, false);
        loadFrame_ = driver().frame();
        ASSERT_TRUE(driver().StepUntil(
            [&] {
                auto* board = eng().FindObjectOfType<GameElementsHandler>();
                return board && board->started();
            },
            200));
        boardFrame_ = driver().frame();
    }

    // Puts table entry `entry` at `day`/`level` of the saved orders by swapping it with the
    // entry there; call after a first Open or Prepare so that the orders exist.
    void PutEntryAt(int entry, int day, int level) {
        SaveManager& saves = SaveManager::Instance();
        auto orders = saves.LoadLevelOrder();
        for (auto& order : orders)
            for (int& e : order)
                if (e == entry) {
                    e = orders.at(static_cast<std::size_t>(day)).at(static_cast<std::size_t>(level));
                    orders[static_cast<std::size_t>(day)][static_cast<std::size_t>(level)] = entry;
                    saves.SaveLevelOrder(orders);
                    TheTransporter::Instance().GetLevelsDB();
                    return;
                }
        FAIL() << "entry " << entry << " is in no order";
    }
    // Prepares the orders of a fresh data folder without opening the board.
    void PrepareOrders(int lang = 1) {
        if (!platform_) Start();
        ASSERT_FALSE(LevelStart::Prepare(lang, 0, 0));
    }

    // The saved progress of a level with every word found: opening it completes it at once,
    // so the board's first frame is the panel's start.
    void FullyFound(int lang, int day, int level) {
        const auto words = TheTransporter::Instance().GetLevel(day, level).size();
        secure().SetIntArray(SaveManager::ProgressionWordsKey(lang, day, level), std::vector<int>(words, 50));
    }
    // Level 67 solved: the rate-for-hints popup shows.
    void OpenRateBis() {
        PrepareOrders();
        FullyFound(1, 0, 67);
        Open(1, 0, 67);
        At(3.38);
        ASSERT_EQ(Popup().GetActivePanelID(), 4);
    }
    // A tap on the dimmer beside the window (near the top of the screen).
    void DimmerTap() { driver().TapAt({360, 1240}); }
    bool MenuAsked() const {
        ScenesManager& scenes = ScenesManager::Instance();
        return scenes.animationPlaying && scenes.nameSceneAnim == "menu";
    }
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& e : platform_->analytics().events()) n += e.name == name;
        return n;
    }

    // --- time
    double SecondsSinceBoard() const { return static_cast<double>(driver().frame() - boardFrame_) / kFps; }
    // Steps until `seconds` after the board's first frame (nothing when that has passed).
    void At(double seconds) {
        const auto target = boardFrame_ + static_cast<std::int64_t>(seconds * kFps + 0.5);
        if (driver().frame() < target) driver().StepFrames(static_cast<int>(target - driver().frame()));
    }
    void AfterLoad(double seconds) {
        const auto target = loadFrame_ + static_cast<std::int64_t>(seconds * kFps + 0.5);
        if (driver().frame() < target) driver().StepFrames(static_cast<int>(target - driver().frame()));
    }
    void Frames(int n) { driver().StepFrames(n); }
    void Seconds(double s) { driver().StepFrames(static_cast<int>(s * kFps + 0.5)); }

    // --- the board
    engine::Engine& eng() const { return platform_->engine(); }
    engine::ScenarioDriver& driver() const { return platform_->driver(); }
    engine::HeadlessPlatform& platform() const { return *platform_; }
    GameElementsHandler& board() const { return *eng().FindObjectOfType<GameElementsHandler>(); }
    bool GateOpen() const { return InputSwitchManager::Instance()._controlAuthorized; }
    std::vector<engine::GameObject*> Tiles() const { return driver().FindAll("gameLetter(Clone)"); }
    std::string TileLetters() const {
        std::string s;
        for (auto* t : Tiles()) s += driver().Text(*t);
        return s;
    }
    // The first tile of that letter that still catches touches.
    engine::GameObject& FreeTile(const std::string& letter) const {
        for (auto* t : Tiles())
            if (driver().Text(*t) == letter && t->GetComponent<engine::Image>()->raycastTarget) return *t;
        throw std::runtime_error("no free tile " + letter);
    }
    void TapTiles(const std::string& word) {
        for (const std::string& letter : GameElementsHandler::Letters(word)) driver().Tap(FreeTile(letter));
    }
    // Down on the first letter's tile, a move over each next one, up on the last.
    void SwipeTiles(const std::string& word) {
        std::vector<engine::GameObject*> path;
        for (const std::string& letter : GameElementsHandler::Letters(word)) {
            engine::GameObject* t = nullptr;
            for (auto* c : Tiles())
                if (driver().Text(*c) == letter && c->GetComponent<engine::Image>()->raycastTarget &&
                    std::find(path.begin(), path.end(), c) == path.end()) {
                    t = c;
                    break;
                }
            ASSERT_NE(t, nullptr) << letter;
            path.push_back(t);
        }
        driver().PressAt(driver().ScreenPointOf(*path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) driver().MoveTo(driver().ScreenPointOf(*path[i]));
        driver().Release();
    }
    // The slots of word i, first letter first.
    std::vector<engine::GameObject*> Slots(int word) const {
        std::vector<engine::GameObject*> out;
        for (auto& ref : board().slotsGoList.at(static_cast<std::size_t>(word))) out.push_back(ref.get());
        return out;
    }
    CluesCount& Counter() const { return eng().FindRequired("cluesContainer").RequireComponent<CluesCount>(); }
    PopupManager& Popup() const { return PopupManager::Instance(); }
    int ClueCanvasOrder() const { return eng().FindRequired("UpCanvasClues").RequireComponent<engine::Canvas>().sortingOrder; }

    // --- saves
    engine::PreferenceStores& stores() const { return *platform_->prefs(); }
    engine::SecurePrefs& secure() const { return stores().Secure(); }
    std::vector<int> Progress(int lang, int day, int level) const {
        return secure().GetIntArray(SaveManager::ProgressionWordsKey(lang, day, level), 0, 0);
    }
    bool HasProgress(int lang, int day, int level) const {
        return secure().HasKey(SaveManager::ProgressionWordsKey(lang, day, level));
    }
    int Clues() const { return secure().GetInt("Clues", 10); }
    int DayProgress(int lang, int day) const { return secure().GetInt(SaveManager::DayProgressionKey(lang, day), 0); }
    std::size_t Errors() const { return platform_->log().Count(engine::LogLevel::Error); }

    static void ExpectColor(engine::Color actual, engine::Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-3f);
        EXPECT_NEAR(actual.g, expected.g, 1e-3f);
        EXPECT_NEAR(actual.b, expected.b, 1e-3f);
        EXPECT_NEAR(actual.a, expected.a, 1e-3f);
    }

    void TearDown() override { platform_.reset(); }

    std::uint32_t seed = 12345;
    // Puts other stores around the real ones (set before Start).
    std::function<std::unique_ptr<engine::PreferenceStores>(std::unique_ptr<engine::PreferenceStores>)> wrapStores;
    engine::TempFolder data_{"velmora-board-data-"};
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::int64_t loadFrame_ = 0;
    std::int64_t boardFrame_ = 0;
};

}  // namespace board_test
