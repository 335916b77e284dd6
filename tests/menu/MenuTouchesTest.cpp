// Touches on the menu through the real input path: the level rows' tap test, locked rows, a
// pending press carried over empty space, the language change on each screen and where there
// is no days screen, and a level played from the menu and left again.

#include "MenuTestSupport.h"

#include "Scripts/Game/GameElementsHandler.h"
#include "Scripts/Parameters/GameParameters.h"
#include "engine/core/Utf8.h"
#include "engine/ui/UiSystem.h"

namespace menu_test {
namespace {

// Sends presses, moves and releases at screen points and checks what the menu makes of them. A row
// tap that counts stores the level in TheTransporter and asks ScenesManager for the game scene;
// the tests read that request right after the release and, where needed, step on until the scene
// is shown. Language changes go through the settings popup, after which texts, progress and locks
// must come from the new language's saves. Taps are lost while the gate is shut, so slides and
// popups are left to settle between them.
class MenuTouchesTest : public MenuWorld {
protected:
    // Every level of day 0 open, the list at its top.
    void OpenFullDay() {
        Installed();
        // A finished day has no locked row and opens at scroll 0, so the first rows are on screen
        // and can be pressed.
        SetProgress(1, 0, 317);
        Launch();
        OpenDay(0);
    }
    // True only while the transition runs, so ask before stepping many frames.
    bool LevelAsked() const { return TransitionTo("game"); }
    // A point of the level-list header where nothing catches touches.
    engine::Vec2 EmptySpace() const { return {360 + 40 * 2.25f, 640 + 205 * 2.25f}; }
    // `row` is the button's number in the popup and not the language number: row 1 picks language
    // 0, German. The last tap is not followed by Settle, so the caller sees the state right after
    // the choice.
    void ChooseLanguage(int row) {
        driver().Tap("settings");
        Settle();
        driver().Tap("buttonLang");
        Settle();
        driver().Tap(row < 10 ? "buttonLang0" + std::to_string(row) : std::string("buttonLang10"));
    }
    void TapTiles(const std::string& word) {
        for (const std::string& letter : GameElementsHandler::Letters(word)) {
            engine::GameObject* free = nullptr;
            // A word may hold a letter twice, so a tile that no longer takes touches is passed
            // over and the next one with that letter is used.
            for (auto* t : driver().FindAll("gameLetter(Clone)"))
                if (driver().Text(*t) == letter && t->GetComponent<engine::Image>()->raycastTarget) {
                    free = t;
                    break;
                }
            // A failed ASSERT leaves only this helper; the calling test runs on.
            ASSERT_NE(free, nullptr) << letter;
            driver().Tap(*free);
        }
    }
};

TEST_F(MenuTouchesTest, ATapOnARowStartsThePressedLevelWithinTheTolerance) {
    struct Case {
        const char* what;
        int pressed;
        float pressDy;   // pixels from the pressed row's centre
        engine::Vec2 releaseOffset;  // pixels from the press
        bool starts;
    };
    // A release 30 px from the press still counts, one at 40 px does not. In the second case, at
    // 2.25 pixels a unit, a row is about 124 px high: the press 50 px below row 5's centre is on
    // row 5, the release 75 px below it is on row 6, and level 5 starts because the press decides.
    const std::vector<Case> cases = {
        {"released 30 px away on the same row", 3, 0, {30, 0}, true},
        {"released on the next row within the tolerance", 5, -50, {0, -25}, true},
        {"released 40 px away", 3, 0, {40, 0}, false},
        {"the list dragged 60 px", 3, 0, {0, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFullDay();
        const float scrollBefore = ListView().ScrollPosition();
        const engine::Vec2 press = RowPoint(c.pressed, c.pressDy);
        const engine::Vec2 release{press.x + c.releaseOffset.x, press.y + c.releaseOffset.y};
        driver().PressAt(press);
        // The finger travels in six even parts, the last ending on the release point, so the list
        // sees a movement and not a jump.
        for (int step = 1; step <= 6; ++step)
            driver().MoveTo({press.x + c.releaseOffset.x * static_cast<float>(step) / 6,
                             press.y + c.releaseOffset.y * static_cast<float>(step) / 6});
        driver().ReleaseAt(release);
        EXPECT_EQ(LevelAsked(), c.starts);
        if (c.starts) {
            ScenesManager& scenes = ScenesManager::Instance();
            EXPECT_EQ(TheTransporter::Instance().currentLevel, c.pressed);
            // Rows of a finished day ask for this colour; row 0 of an unplayed day, in the last
            // test, asks for white.
            EXPECT_TRUE(Near(scenes.colorCodeIN, GameParameters::colorCustomFlashCode));
            EXPECT_FLOAT_EQ(scenes.lastTimeAnim, 0.5f);
            ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
        }
        // Picks out the dragged case: the touch must have scrolled the list instead of starting a
        // level. 60 px is about 27 units, so asking for more than 15 leaves slack.
        if (c.releaseOffset.y == 60) {
            EXPECT_GT(ListView().ScrollPosition(), scrollBefore + 15);
        }
        EXPECT_EQ(Errors(), 0u) << ErrorLines();
    }
}

TEST_F(MenuTouchesTest, ALockedRowStartsNothing) {
    Installed();
    // Rows 0 and 1 are solved, row 2 is the next, and row 4 is locked.
    SetProgress(1, 1, 2);
    Launch();
    OpenDay(1);
    driver().Tap(Row(4)->gameObject());
    // Gives a late start a few frames to show itself.
    driver().StepFrames(5);
    EXPECT_FALSE(LevelAsked());
    // An open row in the same run does start, so it was the lock that stopped the first tap.
    driver().Tap(Row(2)->gameObject());
    EXPECT_TRUE(LevelAsked());
    EXPECT_EQ(TheTransporter::Instance().currentLevel, 2);
}

TEST_F(MenuTouchesTest, APendingPressSurvivesATouchThatBeganOverEmptySpace) {
    OpenFullDay();
    const engine::Vec2 press = RowPoint(2);
    driver().PressAt(press);
    driver().MoveTo(EmptySpace());
    // This release is too far from the press to start the level, but it does not clear the press
    // either.
    driver().ReleaseAt(EmptySpace());
    EXPECT_FALSE(LevelAsked());
    // If something caught touches here, the second press could replace the pending one and the
    // test would prove nothing.
    ASSERT_TRUE(driver().HitsAt(EmptySpace()).empty());
    driver().PressAt(EmptySpace());
    driver().MoveTo(press);
    // The release is measured against the first press, which was at this very point, so level 2
    // starts although the second touch began elsewhere.
    driver().ReleaseAt(press);
    ASSERT_EQ(driver().HitsAt(press).at(0), "LevelCellView(Clone)");
    EXPECT_TRUE(LevelAsked());
    EXPECT_EQ(TheTransporter::Instance().currentLevel, 2);
}

TEST_F(MenuTouchesTest, ALanguageChangeOnTheDaysScreenRedrawsItInTheNewLanguage) {
    Installed();
    SetProgress(0, 2, 100);  // German
    SetProgress(1, 2, 5);    // English
    // The saved order has no language in its key, so this short one is there for German too unless
    // the change draws new orders; the full 317 expected below shows that it does.
    CutOrder(3, 151);
    Launch();
    EXPECT_EQ(Text("textprogress3"), "1%");
    ChooseLanguage(1);
    EXPECT_EQ(stores().Plain().GetInt("Lang", -1), 0);
    EXPECT_EQ(TheTransporter::Instance().currentLang, 0);
    EXPECT_EQ(Text("day3text"), "Mittwoch");
    // Each language has its own progress: German's 100 of 317 replaces English's 5, which showed 1
    // %.
    EXPECT_EQ(Text("textprogress3"), "31%");
    EXPECT_NEAR(Fill("progress3"), 0.31f, 1e-6);
    EXPECT_EQ(SaveManager::Instance().LoadLevelOrder().at(3).size(), 317u);
    EXPECT_EQ(TheTransporter::Instance().GetDayLevelsCount(3), 317);
    // Compares addresses: the transporter must point at the German table itself, not at equal
    // words.
    EXPECT_EQ(TheTransporter::Instance().wordsDBstring, &LevelTables::Get(0));
    PopupManager& popup = PopupManager::Instance();
    // The popup stays open over the redrawn screen, with the chosen language's button highlighted.
    EXPECT_TRUE(popup.isShown());
    EXPECT_EQ(popup.activePanelID, 1);
    EXPECT_TRUE(Near(popup.langButtons.at(0)->color, GameParameters::bgHighlight));
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(MenuTouchesTest, ALanguageChangeOnADayListRedrawsTheHeaderAndTheRows) {
    Installed();
    SetProgress(1, 2, 100);
    SetProgress(0, 2, 5);
    Launch();
    OpenDay(2);
    ChooseLanguage(1);
    EXPECT_EQ(Text("levelsTitle"), "Mittwoch");
    EXPECT_EQ(Text("levelsTitle2"), "Mokka");
    EXPECT_EQ(TheTransporter::Instance().currentLevelFullName, "Mittwoch Mokka");
    EXPECT_EQ(Text("textprogressday"), "1%");
    EXPECT_EQ(List().lastLevelUnlocked, 5);
    // English progress 100 had the list scrolled to 5390, where row 5 has no view. That it has one
    // now shows that the list also moved, to (5 - 2) * 55 = 165.
    ASSERT_NE(Row(5), nullptr);
    ASSERT_NE(Row(6), nullptr);
    EXPECT_TRUE(Row(5)->levelBackgroundHighlightImage->gameObject().activeSelf());
    EXPECT_TRUE(Row(6)->levelLockedImage->gameObject().activeSelf());
    const WordSet& words = TheTransporter::Instance().GetLevel(2, 5);
    EXPECT_EQ(Row(5)->levelDetailsText->text,
              std::to_string(words.size()) + " Wörter, " + std::to_string(engine::Utf8::CodePoints(words[0]).size()) +
                  " Buchstaben");
    // A tap trusts the new locks.
    driver().TapAt({360, 1240});  // the dimmer above the window
    // The popup has to be gone and the gate open first; otherwise the tap below would be lost
    // whatever the lock says.
    Settle();
    // Row 6 was open under English progress and is locked under German, so an old lock state would
    // start the level.
    driver().Tap(Row(6)->gameObject());
    EXPECT_FALSE(LevelAsked());
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(MenuTouchesTest, ALanguageChangeOnTheGameScreenOpensTheMenuInTheNewLanguage) {
    Installed();
    SetProgress(1, 0, 3);
    SetProgress(0, 0, 7);
    Launch();
    OpenDay(0);
    driver().Tap(Row(3)->gameObject());
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    Settle();
    ChooseLanguage(1);
    EXPECT_EQ(stores().Plain().GetInt("Lang", -1), 0);
    EXPECT_EQ(TheTransporter::Instance().currentLang, 0);
    EXPECT_EQ(TheTransporter::Instance().wordsDBstring, &LevelTables::Get(0));
    // The change is made where no menu exists, and it must not bring a menu handler into the game
    // scene; looked for by name and by type.
    EXPECT_EQ(driver().Find("MenuElementsHandler"), nullptr);
    EXPECT_EQ(eng().FindObjectOfType<MenuElementsHandler>(), nullptr);
    EXPECT_TRUE(TransitionTo("menu"));
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 200));
    EXPECT_EQ(Text("day1text"), "Montag");
    // Neither language's progress may be touched by the change.
    EXPECT_EQ(SaveManager::Instance().LoadDayProgression(0, 0), 7);
    EXPECT_EQ(SaveManager::Instance().LoadDayProgression(1, 0), 3);
    // Back from an unfinished day: that day's list, in German.
    EXPECT_TRUE(Menu().inLevels);
    EXPECT_EQ(Text("levelsTitle"), "Montag");
    EXPECT_EQ(List().lastLevelUnlocked, 7);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(MenuTouchesTest, ALevelPlayedFromTheMenuByTapsIsSavedAndTheListShowsTheNextOne) {
    Installed();
    Launch();
    driver().Tap("buttonLevel1");
    Settle();
    driver().Tap(Row(0)->gameObject());
    EXPECT_TRUE(Near(ScenesManager::Instance().colorCodeIN, engine::Color{1, 1, 1, 1}));  // the white flash
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    ASSERT_TRUE(driver().StepUntil([&] { return eng().FindObjectOfType<GameElementsHandler>()->IsWaitingForInput(); }, 200));
    // A copy, so the loop keeps its words whatever happens to the transporter while the level is
    // played.
    const WordSet words = TheTransporter::Instance().GetLevel(0, 0);
    for (const std::string& word : words) {
        // After a word the game needs some frames before it takes letters again; tiles tapped
        // sooner would be lost.
        ASSERT_TRUE(driver().StepUntil(
            [&] { return GateOpen() && eng().FindObjectOfType<GameElementsHandler>()->IsWaitingForInput(); }, 300))
            << word;
        TapTiles(word);
    }
    engine::SecurePrefs& secure = stores().Secure();
    // Polled, because the save may come some frames after the last tile.
    ASSERT_TRUE(driver().StepUntil([&] { return secure.GetInt("DayLevelUnlocked10", 0) == 1; }, 300));
    EXPECT_FALSE(secure.HasKey("CurrentWords100"));
    // The gate must be open again before the back tap, or that tap would be dropped.
    ASSERT_TRUE(driver().StepUntil([&] { return GateOpen(); }, 600));
    driver().Tap("gamePrevDetect");
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 200));
    EXPECT_TRUE(Menu().inLevels);
    EXPECT_EQ(Text("levelsTitle"), "Monday");
    ASSERT_NE(Row(1), nullptr);
    // One solved level moves the highlight from row 0 to row 1, read from the save just made.
    EXPECT_TRUE(Row(1)->levelBackgroundHighlightImage->gameObject().activeSelf());
    EXPECT_FALSE(Row(0)->levelBackgroundHighlightImage->gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

}  // namespace
}  // namespace menu_test
