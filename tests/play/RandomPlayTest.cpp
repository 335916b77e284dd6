// A seeded random player on the real input path: taps, drags, long presses, swipes across the
// tiles, back keys, idle waits and trips to the background, aimed at random points and, half of
// the time, at random shown objects that catch touches, in every scene, popup and panel,
// transitions included. Now and then it spells the dealt word, so that levels end and panels
// and popups come. The back key on the days screen quits: the game is started again on the same
// data folder. Every frame the input gate must not have been shut longer than the longest gated
// sequence, no scene change may hang, and at the end of every launch no callback failed and no
// error was logged. Each popup and panel opened is counted; each seed's starting saves are
// chosen so that it meets the ones it names, and together the seeds meet them all.
//
// VELMORA_LONG=1 plays the full count; VELMORA_PLAY_SEED=N VELMORA_PLAY_ACTIONS=M replays one run.

#include "../week/WeekTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <set>

#include "Scripts/Managers/PanelNextManager.h"
#include "Scripts/Managers/PopupPanelId.h"
#include "engine/ui/Graphic.h"

namespace menu_test {
namespace {

// The longest time the game keeps touches out on its own (a first surprise level's reward).
constexpr double kLongestGateSeconds = 10.5;
// A scene change (fade out, load, fade in) takes about a second.
constexpr double kLongestSceneChangeSeconds = 5.0;

// Saves to start from, so that the later panels and popups come within a run.
enum class Setup {
    FreshInstall,
    LastLevelsOfEveryDay,
    OtherLanguage,
    BeforeRatePopups,
    OneLevelLeft,
    EveryDayBeforeRate,       // each day one level before the first rate popup
    EveryDayBeforeRateAgain,  // each day one level before the second one, with its gift
    EveryDayBeforeSurprise,   // each day at a surprise level
};

// What the player is shown, counted each time it opens.
enum Opened { SettingsPopup, LanguagePopup, RatePopup, RateAgainPopup, RateGift, GameEndPopup, HowToPlay, LevelPanel, SurprisePanel, kOpenedKinds };
constexpr const char* kOpenedNames[kOpenedKinds] = {"settings popup", "language popup", "rate popup", "second rate popup", "rate gift",
                                                    "end-of-game popup", "how-to-play panel", "level-complete panel", "surprise reward panel"};

// How a player spends actions: the wanderer taps about; the keen player mostly spells and
// goes on to the next level of a day not yet at 100 %. Percentages; the rest goes on to the
// next level.
struct Mix {
    int tap, drag, swipe, longPress, back, pause, background, spell;
    bool unfinishedDays = false;
};
constexpr Mix kWanderer{38, 12, 8, 5, 3, 14, 3, 12};
constexpr Mix kKeen{12, 4, 4, 2, 1, 8, 2, 50, true};

struct PlayRun {
    std::uint32_t seed;
    Setup setup;
    int lang;
    Mix mix = kWanderer;
    // Met at least once in the seed's run.
    std::vector<Opened> expected = {};
    // The starting progress is saved for every language, so that a change of language keeps it.
    bool everyLanguage = false;
};

void PrintTo(const PlayRun& run, std::ostream* out) { *out << "seed " << run.seed; }

const std::vector<PlayRun>& Runs() {
    static const std::vector<PlayRun> runs = {
        {1, Setup::FreshInstall, 1, kWanderer, {HowToPlay, SettingsPopup, LanguagePopup, LevelPanel}},
        {2, Setup::OneLevelLeft, 1},
        {3, Setup::OtherLanguage, 7},
        {4, Setup::LastLevelsOfEveryDay, 3},
        {5, Setup::BeforeRatePopups, 1},
        {6, Setup::OtherLanguage, 0},
        {7, Setup::EveryDayBeforeRate, 1, kKeen, {RatePopup}, true},
        {8, Setup::EveryDayBeforeRateAgain, 1, kKeen, {RateAgainPopup, RateGift}, true},
        {9, Setup::EveryDayBeforeSurprise, 2, kKeen, {SurprisePanel, LevelPanel}, true},
        {10, Setup::OneLevelLeft, 1, kKeen, {GameEndPopup}, true},
    };
    return runs;
}

long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}
bool LongRun() { return EnvLong("VELMORA_LONG", 0) != 0; }

class RandomPlayTest : public WeekWorld, public ::testing::WithParamInterface<PlayRun> {
protected:
    std::mt19937 rng;
    long actions = 0;
    long frames = 0;
    int restarts = 0;
    long pressesInTransition = 0;
    double gateShutSince = -1;
    double longestGateShut = 0;
    double sceneChangeSince = -1;
    std::set<std::string> seen;
    Mix mix = kWanderer;
    // Times each popup or panel opened, and what was shown at the last look.
    std::array<long, kOpenedKinds> opened{};
    int shownPanel = -1;
    int cluesAtRateAgain = -1;
    bool completing = false;
    bool surpriseShown = false;
    engine::Ref<engine::GameObject> howToPlay;
    bool howToCounted = false;
    // Game time over every launch (each launch's clock starts again from 0).
    double clockBase = 0;
    bool fingerDown = false;
    engine::Vec2 fingerAt{};
    bool backgrounded = false;
    // The last actions, for a failure's message.
    std::deque<std::string> recent;
    void Log(const std::string& what) {
        std::string where = eng().activeSceneName();
        if (GameElementsHandler* board = where == "game" ? Board() : nullptr)
            where += " phase " + std::to_string(static_cast<int>(board->phase())) + " d" + std::to_string(board->day) + " l" +
                     std::to_string(board->level);
        recent.push_back(std::to_string(actions) + " " + what + " in " + where);
        if (recent.size() > 24) recent.pop_front();
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float UniformF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    double Now() const { return clockBase + eng().time(); }

    InputSwitchManager* Gate() const { return eng().FindObjectOfType<InputSwitchManager>(); }
    ScenesManager* Scenes() const { return eng().FindObjectOfType<ScenesManager>(); }

    // Shown objects whose drawn element takes part in the hit test.
    std::vector<engine::GameObject*> Catchers() const {
        std::vector<engine::GameObject*> out;
        for (engine::Graphic* g : eng().FindObjectsOfType<engine::Graphic>())
            if (g->raycastTarget && g->isActiveAndEnabled()) out.push_back(&g->gameObject());
        return out;
    }
    // Objects found now may be destroyed by a later frame.
    static std::vector<engine::Ref<engine::GameObject>> Refs(const std::vector<engine::GameObject*>& objects) {
        return {objects.begin(), objects.end()};
    }
    engine::Vec2 RandomPoint() {
        return {UniformF(0, static_cast<float>(platform().engine().settings().screenWidth)),
                UniformF(0, static_cast<float>(platform().engine().settings().screenHeight))};
    }
    // Catchers inside the popup window, the ones a player reading it taps.
    std::vector<engine::GameObject*> PopupCatchers() const {
        std::vector<engine::GameObject*> out;
        const engine::GameObject* window = driver().Find("PanelPopup");
        if (!window) return out;
        for (engine::GameObject* go : Catchers())
            for (const engine::Transform* t = &go->transform(); t; t = t->parent())
                if (&t->gameObject() == window) {
                    out.push_back(go);
                    break;
                }
        return out;
    }
    // A shown popup is mostly read and answered by its own buttons.
    engine::Vec2 Target() {
        const bool popup = PopupShown();
        if (popup ? Chance(0.8) : Chance(0.5)) {
            auto catchers = popup && Chance(0.75) ? PopupCatchers() : Catchers();
            if (catchers.empty()) catchers = Catchers();
            if (!catchers.empty()) {
                engine::Vec2 p = driver().ScreenPointOf(*catchers[static_cast<std::size_t>(Uniform(0, static_cast<int>(catchers.size()) - 1))]);
                return {p.x + UniformF(-8, 8), p.y + UniformF(-8, 8)};
            }
        }
        return RandomPoint();
    }

    // What holds the game, for a failure's message.
    std::string Describe() const {
        std::string out = " [scene \"" + eng().activeSceneName() + "\"";
        if (ScenesManager* scenes = Scenes()) out += scenes->animationPlaying ? ", changing to \"" + scenes->nameSceneAnim + "\"" : "";
        if (GameElementsHandler* board = eng().activeSceneName() == "game" ? Board() : nullptr)
            out += ", board phase " + std::to_string(static_cast<int>(board->phase())) + ", day " + std::to_string(board->day) +
                   " level " + std::to_string(board->level) + (board->isSurpriseLevel ? " (surprise)" : "");
        if (PopupManager* popup = PopupManager::Existing())
            out += ", popup " + std::string(popup->isShown() ? "shown" : "hidden") + " panel " + std::to_string(popup->activePanelID);
        out += ", " + std::to_string(eng().RunningTweenCount()) + " animations, " + std::to_string(eng().PendingRoutineCount()) +
               " routines, " + std::to_string(actions) + " actions]\nlast actions:";
        for (const auto& r : recent) out += "\n  " + r;
        return out;
    }

    // One frame, then the checks that hold after every frame. False once the game quit.
    bool Frame() {
        if (eng().quitRequested()) return false;
        eng().Step(engine::HeadlessPlatform::kFrameTicks);
        ++frames;
        if (eng().quitRequested()) return false;
        const double now = Now();
        InputSwitchManager* gate = Gate();
        if (gate && !gate->_controlAuthorized && !backgrounded) {
            if (gateShutSince < 0) gateShutSince = now;
            longestGateShut = std::max(longestGateShut, now - gateShutSince);
            if (now - gateShutSince > kLongestGateSeconds) {
                ADD_FAILURE() << "the input gate has been shut for " << now - gateShutSince << " s in \"" << eng().activeSceneName()
                              << "\"" << Describe();
                return false;
            }
        } else {
            gateShutSince = -1;
        }
        ScenesManager* scenes = Scenes();
        if (scenes && scenes->animationPlaying) {
            if (sceneChangeSince < 0) sceneChangeSince = now;
            if (now - sceneChangeSince > kLongestSceneChangeSeconds) {
                ADD_FAILURE() << "the change to \"" << scenes->nameSceneAnim << "\" has run for " << now - sceneChangeSince << " s" << Describe();
                return false;
            }
        } else {
            sceneChangeSince = -1;
        }
        Watch();
        return true;
    }

    // Counts what opened since the last frame: popups every frame, panels every 4th.
    void Watch() {
        PopupManager* popup = PopupManager::Existing();
        const int panel = popup && popup->isShown() ? popup->activePanelID : -1;
        if (panel != shownPanel) {
            const std::pair<int, Opened> kinds[] = {{PopupPanelId::Settings, SettingsPopup},  {PopupPanelId::Lang, LanguagePopup},
                                                    {PopupPanelId::Rate, RatePopup},          {PopupPanelId::RateBis, RateAgainPopup},
                                                    {PopupPanelId::GoVelmora, GameEndPopup}};
            for (const auto& [id, kind] : kinds)
                if (panel == id) ++opened[kind];
            cluesAtRateAgain = panel == PopupPanelId::RateBis ? SaveManager::Instance().LoadClues() : -1;
            shownPanel = panel;
        }
        // The gift: five clues the moment its green button is taken.
        if (cluesAtRateAgain >= 0 && SaveManager::Instance().LoadClues() >= cluesAtRateAgain + 5) {
            ++opened[RateGift];
            cluesAtRateAgain = -1;
        }
        if (frames % 4 != 0) return;
        GameElementsHandler* board = eng().activeSceneName() == "game" ? Board() : nullptr;
        const bool nowCompleting = board && board->phase() == GameElementsHandler::BoardPhase::Completing;
        if (nowCompleting && !completing) ++opened[LevelPanel];
        completing = nowCompleting;
        engine::GameObject* panelText = board ? driver().Find("panelNextCluesText") : nullptr;
        const bool reward = panelText && driver().TextColorOf(*panelText).a >= 0.5f;
        if (reward && !surpriseShown) ++opened[SurprisePanel];
        surpriseShown = reward;
        // Shown once it outlives its first frame (a later launch's board removes it at once).
        engine::GameObject* howTo = board ? driver().Find("howtoplaybg") : nullptr;
        if (howTo && howToPlay.alive() && howToPlay.get() == howTo && !howToCounted) {
            ++opened[HowToPlay];
            howToCounted = true;
        }
        if (!howTo || !howToPlay.alive() || howToPlay.get() != howTo) howToCounted = false;
        howToPlay = howTo;
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }
    bool InTransition() {
        ScenesManager* scenes = Scenes();
        InputSwitchManager* gate = Gate();
        return (scenes && scenes->animationPlaying) || (gate && !gate->_controlAuthorized);
    }
    void Down(engine::Vec2 p) {
        if (InTransition()) ++pressesInTransition;
        eng().input().PointerDown(engine::ScenarioDriver::kFinger, p);
        fingerDown = true;
        fingerAt = p;
    }
    void Move(engine::Vec2 p) {
        eng().input().PointerMove(engine::ScenarioDriver::kFinger, p);
        fingerAt = p;
    }
    void Up() {
        eng().input().PointerUp(engine::ScenarioDriver::kFinger, fingerAt);
        fingerDown = false;
    }

    // What the player sees now, for the summary.
    void Note() {
        if (!InTransition()) CheckWhole();
        std::string where = eng().activeSceneName();
        if (eng().activeSceneName() == "menu")
            if (auto* menu = eng().FindObjectOfType<MenuElementsHandler>()) where += menu->inLevels ? ":levels" : ":days";
        seen.insert(where);
        if (PopupManager* popup = PopupManager::Existing(); popup && popup->isShown())
            seen.insert("popup " + std::to_string(popup->activePanelID));
        if (GameElementsHandler* board = eng().activeSceneName() == "game" ? Board() : nullptr;
            board && board->phase() == GameElementsHandler::BoardPhase::Completing)
            seen.insert("panel");
    }

    // One random action; false once the game quit.
    bool Act() {
        ++actions;
        const int kind = Uniform(0, 99);
        if (fingerDown) {  // a press left held by a trip to the background
            Up();
            return Frame();
        }
        const int tapUntil = mix.tap, dragUntil = tapUntil + mix.drag, swipeUntil = dragUntil + mix.swipe,
                  longUntil = swipeUntil + mix.longPress, backUntil = longUntil + mix.back, pauseUntil = backUntil + mix.pause,
                  backgroundUntil = pauseUntil + mix.background, spellUntil = backgroundUntil + mix.spell;
        if (kind < tapUntil) {  // tap
            Log("tap");
            Down(Target());
            if (!Frame()) return false;
            Up();
            return Frames(Uniform(1, 4));
        }
        if (kind < dragUntil) {  // drag
            Log("drag");
            const engine::Vec2 from = Target(), to = Chance(0.5) ? Target() : RandomPoint();
            const int steps = Uniform(1, 20);
            Down(from);
            if (!Frame()) return false;
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                if (!Frame()) return false;
            }
            Up();
            return Frame();
        }
        if (kind < swipeUntil) {  // a swipe across the tiles
            Log("swipe");
            auto tiles = Refs(driver().FindAll("gameLetter(Clone)"));
            if (tiles.empty()) return Frames(Uniform(1, 10));
            std::shuffle(tiles.begin(), tiles.end(), rng);
            tiles.resize(static_cast<std::size_t>(Uniform(1, static_cast<int>(tiles.size()))));
            Down(driver().ScreenPointOf(*tiles.front()));
            if (!Frame()) return false;
            for (std::size_t i = 1; i < tiles.size(); ++i) {
                if (!tiles[i].alive()) continue;
                Move(driver().ScreenPointOf(*tiles[i]));
                if (!Frame()) return false;
            }
            Up();
            return Frame();
        }
        if (kind < longUntil) {  // long press
            Log("long press");
            Down(Target());
            if (!Frames(Uniform(10, 90))) return false;
            Up();
            return Frame();
        }
        if (kind < backUntil) {  // back key
            Log("back");
            eng().input().KeyDown(engine::Key::Escape);
            if (!Frame()) return false;
            eng().input().KeyUp(engine::Key::Escape);
            return Frame();
        }
        if (kind < pauseUntil) return Frames(Uniform(1, 120));  // a pause
        if (kind < backgroundUntil) {  // to the background and back, sometimes with a finger down
            Log("background");
            if (Chance(0.3)) Down(Target());
            backgrounded = true;
            platform().Pause();
            const bool ok = Frames(Uniform(1, 30));
            platform().Resume();
            backgrounded = false;
            return ok && Frame();
        }
        if (kind >= spellUntil) {  // on to the next level, as a player does
            Log("next level");
            const std::string scene = eng().activeSceneName();
            MenuElementsHandler* menu = scene == "menu" ? eng().FindObjectOfType<MenuElementsHandler>() : nullptr;
            engine::GameObject* target = nullptr;
            if (menu && !menu->inLevels) {
                std::vector<int> days;
                for (int d = 1; d <= 7; ++d)
                    if (!mix.unfinishedDays || Text("textprogress" + std::to_string(d)) != "100%") days.push_back(d);
                if (days.empty()) days = {1, 2, 3, 4, 5, 6, 7};
                target = driver().Find("buttonLevel" + std::to_string(days[static_cast<std::size_t>(Uniform(0, static_cast<int>(days.size()) - 1))]));
            } else if (menu) {
                auto* list = eng().FindObjectOfType<LevelScrollerController>();
                auto* listView = driver().Find("levelsList");
                if (list && listView)
                    if (auto* row = dynamic_cast<LevelCellView*>(listView->RequireComponent<engine::ListView>().RowAt(list->lastLevelUnlocked)))
                        target = &row->gameObject();
            }
            if (!target) return Frames(Uniform(1, 10));
            Down(driver().ScreenPointOf(*target));
            if (!Frame()) return false;
            Up();
            return Frames(Uniform(1, 4));
        }
        // A keen player closes the settings and answers the other popups by their own buttons,
        // yes half of the time.
        if (mix.unfinishedDays && PopupShown()) {
            const int panel = PopupManager::Instance().activePanelID;
            const char* yes = panel == PopupPanelId::Rate      ? "buttonRateGreen"
                              : panel == PopupPanelId::RateBis ? "buttonRateBisGreen"
                              : panel == PopupPanelId::GoVelmora ? "buttonGoVelmoraOrange"
                                                                 : "panelPopupCloseDetect";
            engine::GameObject* button = driver().Find(yes);
            const bool settings = panel == PopupPanelId::Settings || panel == PopupPanelId::Lang;
            if (!settings && Chance(0.5)) {
                const auto buttons = PopupCatchers();
                if (!buttons.empty()) button = buttons[static_cast<std::size_t>(Uniform(0, static_cast<int>(buttons.size()) - 1))];
            }
            if (!button) return Frames(Uniform(1, 10));
            Log("answer " + button->name());
            Down(driver().ScreenPointOf(*button));
            if (!Frame()) return false;
            Up();
            return Frames(Uniform(1, 4));
        }
        // Spell the dealt word, so that levels end.
        GameElementsHandler* board = eng().activeSceneName() == "game" ? Board() : nullptr;
        if (!board || !board->IsWaitingForInput() || board->FindFirstNonFoundWordIndex() < 0) return Frames(Uniform(1, 10));
        Log("spell");
        const std::string word = board->wordsToFind.at(static_cast<std::size_t>(board->FindFirstNonFoundWordIndex()));
        const std::size_t letters = GameElementsHandler::Letters(word).size();
        const auto tiles = Refs(driver().FindAll("gameLetter(Clone)"));
        for (std::size_t k = 0; k < letters && k < tiles.size(); ++k) {
            if (!tiles[k].alive()) break;
            Down(driver().ScreenPointOf(*tiles[k]));
            if (!Frame()) return false;
            Up();
            if (!Frame()) return false;
        }
        return true;
    }

    // The launch that just ended: nothing failed, nothing was logged as an error.
    void CheckLaunch() {
        EXPECT_EQ(eng().callbackErrors(), 0u) << "callbacks failed in launch " << restarts;
        EXPECT_EQ(Errors(), 0u) << "launch " << restarts << ":\n" << ErrorLines();
    }
    // The scene shown once the game has settled has what it is made of.
    void CheckSettled() {
        if (eng().quitRequested()) return;
        ASSERT_TRUE(driver().StepUntil([&] { return !InTransition(); }, 60 * 12)) << "never settled" << Describe();
        CheckWhole();
    }
    void CheckWhole() {
        const std::string scene = eng().activeSceneName();
        if (scene == "menu") {
            EXPECT_NE(eng().FindObjectOfType<MenuElementsHandler>(), nullptr);
        }
        if (scene == "game") {
            EXPECT_NE(eng().FindObjectOfType<GameElementsHandler>(), nullptr);
        }
        EXPECT_TRUE(scene == "menu" || scene == "game" || scene == "start" || scene == "logo") << scene;
    }
    void Relaunch() {
        CheckLaunch();
        clockBase = Now();
        ++restarts;
        Platform();
        platform().StartScene("start");
        gateShutSince = sceneChangeSince = -1;
        fingerDown = false;
        shownPanel = cluesAtRateAgain = -1;
        completing = surpriseShown = false;
        howToPlay = nullptr;
        howToCounted = false;
    }

    // The first surprise level of `day` from `from` on, in the saved order; -1 when none.
    int FirstSurprise(int day, int from) {
        ensureStores();
        const auto order = SaveManager::Instance().LoadLevelOrder().at(static_cast<std::size_t>(day));
        const std::vector<int> profile = LevelsParameters::initialDifficultyProfileWords();
        for (int level = from; level < static_cast<int>(order.size()); ++level)
            if (profile.at(static_cast<std::size_t>(order[static_cast<std::size_t>(level)])) > 49) return level;
        return -1;
    }
};

TEST_P(RandomPlayTest, NothingFailsHangsOrIsLeftHalfLoaded) {
    const PlayRun run = GetParam();
    const long seed = EnvLong("VELMORA_PLAY_SEED", run.seed);
    const long total = EnvLong("VELMORA_PLAY_ACTIONS", LongRun() ? 34000 : 4000);
    std::cout << "random play: seed " << seed << ", " << total << " actions (replay: VELMORA_PLAY_SEED=" << seed
              << " VELMORA_PLAY_ACTIONS=" << total << " --gtest_filter=*" << ::testing::UnitTest::GetInstance()->current_test_info()->name()
              << ")" << std::endl;
    SCOPED_TRACE("replay with VELMORA_PLAY_SEED=" + std::to_string(seed) + " VELMORA_PLAY_ACTIONS=" + std::to_string(total));
    rng.seed(static_cast<std::uint32_t>(seed));
    mix = run.mix;
    services.seed = static_cast<std::uint32_t>(seed);
    // Languages whose tables this build does not hold play the English words.
    StandInTables standIns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    switch (run.setup) {
        case Setup::FreshInstall:
            services.locale = engine::LocaleInfo{"en", "GB"};
            break;
        case Setup::LastLevelsOfEveryDay:
            Installed(run.lang);
            for (int day = 0; day < 7; ++day) SetProgress(run.lang, day, 314);
            break;
        case Setup::OtherLanguage:
            Installed(run.lang);
            SetProgress(run.lang, 2, 40);
            break;
        case Setup::BeforeRatePopups:  // the rate popups follow levels 24, 68 and 177
            Installed(run.lang);
            SetProgress(run.lang, 0, 23);
            SetProgress(run.lang, 1, 67);
            SetProgress(run.lang, 2, 176);
            break;
        case Setup::OneLevelLeft:  // the end of the game
            Installed(run.lang);
            for (int day = 0; day < 6; ++day) SetProgress(run.lang, day, 317);
            SetProgress(run.lang, 6, 316);
            break;
        case Setup::EveryDayBeforeRate:
            Installed(run.lang);
            for (int day = 0; day < 7; ++day) SetProgress(run.lang, day, 23);
            break;
        case Setup::EveryDayBeforeRateAgain:  // after 67, 110 and 253
            Installed(run.lang);
            for (int day = 0; day < 7; ++day) SetProgress(run.lang, day, day % 2 ? 110 : 67);
            break;
        case Setup::EveryDayBeforeSurprise:
            Installed(run.lang);
            for (int day = 0; day < 7; ++day) {
                const int surprise = FirstSurprise(day, 30);
                ASSERT_GE(surprise, 0) << "day " << day << " has no surprise level after 30";
                SetProgress(run.lang, day, surprise);
            }
            break;
    }
    if (run.everyLanguage) {
        ensureStores();
        for (int day = 0; day < 7; ++day) {
            const int progress = SaveManager::Instance().LoadDayProgression(run.lang, day);
            for (int lang = 0; lang < 10; ++lang) SetProgress(lang, day, progress);
        }
    }
    Platform();
    platform().StartScene("start");

    while (actions < total && !HasFatalFailure() && !HasFailure()) {
        if (eng().quitRequested()) Relaunch();
        Act();
        if (actions % 4 == 0 && !eng().quitRequested()) Note();
    }
    if (fingerDown && !eng().quitRequested()) {
        Up();
        Frame();
    }
    CheckSettled();
    CheckLaunch();

    std::string where;
    for (const auto& s : seen) where += " [" + s + "]";
    std::string counts;
    for (int k = 0; k < kOpenedKinds; ++k) counts += std::string(k ? ", " : "") + kOpenedNames[k] + " " + std::to_string(opened[static_cast<std::size_t>(k)]);
    std::cout << "random play: seed " << seed << ": " << actions << " actions, " << frames << " frames, " << restarts
              << " restarts, " << pressesInTransition << " presses while the gate was shut or the scene changed, longest gate "
              << longestGateShut << " s; seen" << where << "; opened: " << counts << std::endl;
    RecordProperty("actions", std::to_string(actions));
    RecordProperty("restarts", std::to_string(restarts));
    EXPECT_TRUE(seen.count("menu:days") && seen.count("game")) << where;
    EXPECT_GT(pressesInTransition, 0);
    // A replay of fewer actions may stop before them.
    if (total >= 4000)
        for (Opened kind : run.expected) EXPECT_GT(opened[kind], 0) << kOpenedNames[kind] << " never opened; " << counts;
    // Every popup and panel is some seed's to meet.
    for (int k = 0; k < kOpenedKinds; ++k)
        EXPECT_TRUE(std::any_of(Runs().begin(), Runs().end(),
                                [&](const PlayRun& r) { return std::count(r.expected.begin(), r.expected.end(), k) > 0; }))
            << kOpenedNames[k] << " is no seed's to meet";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest,
                         ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace menu_test
