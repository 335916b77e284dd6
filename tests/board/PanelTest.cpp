// The level-complete panel from its start: timings of an ordinary level, a first and a replayed
// surprise bonus, the day's last level, the end of the game, and the rate popups after it.

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Scripts/Managers/ColorsManager.h"
#include "engine/core/Input.h"
#include "engine/ui/ParticleEffect.h"

namespace {

using board_test::BoardWorld;
using engine::Color;
using Phase = GameElementsHandler::BoardPhase;

// Opens levels whose words are all found already, so that the completion panel starts at once, and
// then checks its look and the saves at fixed times. The times come in pairs just before and just
// after an expected step, at 60 frames a second. A first surprise bonus holds the panel three
// seconds longer than an ordinary level, while a replayed one keeps the ordinary timing. The last
// tests follow the other ways out of the panel: back to the menu, the end popup or a rate popup.
class PanelTest : public BoardWorld {
protected:
    // Opens level `level` of Monday in English with every word found: the panel starts on the
    // board's first frame.
    void Complete(int level, int day = 0) {
        // The order of levels and the found words go into the store before Open, because the level
        // has to be complete when the board first reads it.
        PrepareOrders();
        FullyFound(1, day, level);
        Open(1, day, level);
        // A failed ASSERT leaves only this helper; the calling test still runs on, so its later
        // failures may just follow from this one.
        ASSERT_EQ(board().phase(), Phase::Completing);
    }
    float Alpha(const char* name) const { return driver().ColorOf(name).a; }
    engine::Vec2 Anchored(const char* name) const { return driver().Require(name).transform().anchoredPosition(); }
    engine::ParticleEffect& Smoke() const { return driver().Require("Smoke").RequireComponent<engine::ParticleEffect>(); }
};

TEST_F(PanelTest, OrdinaryLevelTimeline) {
    Complete(0);
    // The day's progress is saved as the panel starts, not when it ends, so leaving during the
    // animation loses nothing.
    EXPECT_EQ(DayProgress(1, 0), 1);
    ExpectColor(driver().ColorOf("panelNextCluesFilament"), ColorsManager::HexToColor("2e252a"));
    At(0.55);
    EXPECT_EQ(Smoke().playCount(), 0);
    At(0.6);
    EXPECT_EQ(Smoke().playCount(), 1);
    At(2.5);
    EXPECT_GT(Alpha("panelNextFinishedText"), 0.9f);
    EXPECT_NEAR(Anchored("panelNextCoffee").x, 0, 0.5f);
    At(2.55);  // PanelShown at 2.533: texts clear, the hide begins, the next level is set behind
    EXPECT_EQ(Alpha("panelNextFinishedText"), 0);
    EXPECT_EQ(Alpha("panelNextCoffeeText"), 0);
    EXPECT_GT(Anchored("panelNextCoffee").x, 0.5f);
    // The next level is set while the panel still covers the board; the phase stays Completing for
    // another 0.83 s.
    EXPECT_EQ(board().level, 1);
    // 3.367 s is frame 202 at 60 frames a second; 3.35 falls on frame 201, so the pair pins the
    // change to a single frame.
    At(3.35);
    EXPECT_EQ(board().phase(), Phase::Completing);
    At(3.38);  // PanelDisapeared at 3.367, once
    EXPECT_EQ(board().phase(), Phase::Shrinking);
    At(3.55);  // all over at 3.533
    // When it is over, the panel is parked at y 700 and transparent, out of the way of the next
    // level.
    EXPECT_FLOAT_EQ(Anchored("panelNextBackground").y, 700);
    EXPECT_EQ(Alpha("panelNextBackground"), 0);
    EXPECT_EQ(Alpha("panelNextCoffee"), 0);
    // The smoke is a one-shot: over by 2.5 s after it began, and not again for the next level.
    At(3.1);
    EXPECT_FALSE(Smoke().isAlive());
    At(6.0);
    EXPECT_EQ(Smoke().playCount(), 1);
    EXPECT_TRUE(board().IsWaitingForInput());
    EXPECT_EQ(eng().callbackErrors(), 0u);
}

TEST_F(PanelTest, SundayFilament) {
    // Days count from 0 for Monday, so 6 is Sunday. It has its own filament colour, which the
    // number text shares.
    Complete(0, 6);
    ExpectColor(driver().ColorOf("panelNextCluesFilament"), ColorsManager::HexToColor("b54903"));
    ExpectColor(driver().TextColorOf(driver().Require("panelNextCluesNumberText")), ColorsManager::HexToColor("b54903"));
}

TEST_F(PanelTest, FirstSurpriseBonusIsSavedAtOnceAndShownOnArrival) {
    // Level index 18 is a surprise level. Solving it for the first time adds 2 to the 10 clues at
    // the start.
    Complete(18);
    // The reward is in the store with the completion; the counter shows it when the badge lands.
    EXPECT_EQ(Clues(), 12);
    // Store and counter differ on purpose until the badge lands: the store guards the reward, the
    // counter follows the animation.
    EXPECT_EQ(Counter().nbClues, 10);
    At(2.55);
    EXPECT_EQ(driver().Text("panelNextCluesNumberText"), "+2");
    // On an ordinary level the coffee has begun to leave by 2.55; here the bonus keeps it in place
    // until 5.533, exactly 3 s later.
    At(5.5);
    EXPECT_NEAR(Anchored("panelNextCoffee").x, 0, 0.5f);
    At(5.55);  // HidePanel with the badge's flight at 5.533
    EXPECT_GT(Anchored("panelNextCoffee").x, 0.5f);
    At(6.35);
    EXPECT_EQ(board().phase(), Phase::Completing);
    At(6.38);
    EXPECT_EQ(board().phase(), Phase::Shrinking);
    // The badge lands at 6.533, after the phase has already moved on to Shrinking at 6.367, so the
    // counter changes while the next level is being set up.
    At(6.52);
    EXPECT_EQ(Counter().nbClues, 10);
    At(6.55);  // AddClues at 6.533, with a punch
    EXPECT_EQ(Counter().nbClues, 12);
    EXPECT_EQ(driver().Text("cluesNumber"), "12");
    EXPECT_NE(driver().Require("cluesContainer").transform().localScale.x, 1.0f);
    EXPECT_EQ(Clues(), 12);
    At(8.0);
    EXPECT_FLOAT_EQ(driver().Require("cluesContainer").transform().localScale.x, 1.0f);
    // Still 12 and not 14: the landing only updates what is shown and does not pay a second time.
    EXPECT_EQ(Clues(), 12);
}

TEST_F(PanelTest, LeavingDuringTheBonusKeepsTheReward) {
    Complete(18);
    // 4.0 is in the middle of the bonus, well before the badge lands at 6.533. The reward and the
    // progress of 19 (18 + 1) must already be in the store by then.
    At(4.0);
    driver().PressKey(engine::Key::Escape);
    EXPECT_TRUE(MenuAsked());
    ASSERT_TRUE(driver().StepUntil([&] { return eng().activeSceneName() == "menu"; }, 120));
    EXPECT_EQ(Clues(), 12);
    EXPECT_EQ(DayProgress(1, 0), 19);
}

TEST_F(PanelTest, ReplayedSurprisePaysNothing) {
    PrepareOrders();
    // Progress 30 is beyond level 18, which makes this a replay. The saved value must stay 30 and
    // not fall back to 19.
    secure().SetInt(SaveManager::DayProgressionKey(1, 0), 30);
    FullyFound(1, 0, 18);
    Open(1, 0, 18);
    At(3.38);
    EXPECT_EQ(board().phase(), Phase::Shrinking);
    At(8.0);
    EXPECT_EQ(Clues(), 10);
    EXPECT_EQ(Counter().nbClues, 10);
    EXPECT_EQ(DayProgress(1, 0), 30);
    // Play still moves on to the level after the replayed one, although the day's progress does
    // not change.
    EXPECT_EQ(TheTransporter::Instance().currentLevel, 19);
}

TEST_F(PanelTest, DayLastLevelGoesBackToTheMenu) {
    // A day has 317 levels, so index 316 is the last one and there is no next level to set behind
    // the panel.
    Complete(316);
    EXPECT_EQ(driver().Text("panelNextFinishedText"), "Monday Espresso completed");
    At(2.5);
    EXPECT_FALSE(MenuAsked());
    At(2.55);
    EXPECT_EQ(Alpha("panelNextFinishedText"), 0);
    EXPECT_TRUE(TheTransporter::Instance().comeBackFromFinishedDay);
    EXPECT_TRUE(MenuAsked());
    At(3.0);
    // Unlike after an ordinary level, the panel is not hidden: at 3.0 it is still in place and
    // opaque while the menu has been asked for.
    EXPECT_FLOAT_EQ(Anchored("panelNextBackground").y, 0);
    EXPECT_EQ(Alpha("panelNextBackground"), 1);
}

TEST_F(PanelTest, GameFinishedOpensTheEndPopupOnce) {
    PrepareOrders();
    // Every other day is full at 317 and Monday is one short, so this single completion finishes
    // the whole game.
    for (int d = 1; d < 7; ++d) secure().SetInt(SaveManager::DayProgressionKey(1, d), 317);
    secure().SetInt(SaveManager::DayProgressionKey(1, 0), 316);
    FullyFound(1, 0, 316);
    Open(1, 0, 316);
    At(2.55);
    // The menu has to wait: it is asked for only when the popup is dismissed at the end of this
    // test.
    EXPECT_FALSE(MenuAsked());
    EXPECT_TRUE(Popup().isShown());
    EXPECT_EQ(Popup().GetActivePanelID(), 5);
    EXPECT_FLOAT_EQ(driver().Require("PanelPopup").transform().size().y, 398);
    ASSERT_EQ(Events("fb_mobile_level_achieved"), 1);
    for (const auto& e : platform().analytics().events())
        if (e.name == "fb_mobile_level_achieved") {
            // Compares with an optional that holds 0, so an event sent without a value would fail.
            EXPECT_EQ(e.value, std::optional<float>(0.0f));
            EXPECT_EQ(e.parameters.at("fb_level"), "EndGame");
        }
    EXPECT_EQ(driver().SpriteOf("PanelPopup"), "Sprites/panelpopupYellow");
    At(3.1);
    // The other game's button opens its store page and leaves the popup up.
    driver().Tap("buttonGoVelmoraOrange");
    EXPECT_TRUE(Popup().isShown());
    // Guards the back() below, which is undefined on an empty list.
    ASSERT_FALSE(platform().urls().opened().empty());
    EXPECT_EQ(platform().urls().opened().back().rfind("market://details?id=", 0), 0u);
    DimmerTap();
    EXPECT_TRUE(MenuAsked());
    EXPECT_EQ(eng().callbackErrors(), 0u);
}

TEST_F(PanelTest, RatePopupsAtTheirLevels) {
    struct Case {
        int solved;
        bool rated;
        int panel;  // -1: none
    };
    // The numbers are level indexes. 23 and 176 lead to panel 3, and 67, 110 and 253 to panel 4.
    // With the rated flag set the same levels show none, and 24 stands for a level without a
    // popup.
    const Case cases[] = {{23, false, 3}, {176, false, 3}, {67, false, 4}, {110, false, 4},
                          {253, false, 4}, {23, true, -1}, {67, true, -1}, {24, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.solved) + (c.rated ? " rated" : ""));
        Start();
        PrepareOrders();
        // Saves outlive Start(), so a flag set by one case would silence the popup in the next,
        // such as 24 after the rated 67.
        secure().DeleteKey("GameRated");
        if (c.rated) secure().SetInt("GameRated", 1);
        FullyFound(1, 0, c.solved);
        Open(1, 0, c.solved);
        // The popup comes as the panel goes, at 3.367, and not while the panel still covers the
        // board.
        At(3.35);
        EXPECT_FALSE(Popup().isShown());
        At(3.38);
        EXPECT_EQ(Popup().isShown(), c.panel >= 0);
        if (c.panel < 0) continue;
        EXPECT_EQ(Popup().GetActivePanelID(), c.panel);
        EXPECT_FLOAT_EQ(driver().Require("PanelPopup").transform().size().y, 398);
        // Panel 4 lifts the clue canvas to order 110; with panel 3 it stays at 50.
        EXPECT_EQ(ClueCanvasOrder(), c.panel == 4 ? 110 : 50);
        EXPECT_EQ(driver().SpriteOf("PanelPopup"), "Sprites/panelpopupYellow");
        EXPECT_EQ(driver().SpriteOf("panelPopupClose"), "Sprites/popupCloseYellow");
    }
}

}  // namespace
