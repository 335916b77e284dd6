// A week in English played from a fresh install like a player: the how-to-play closed, back to
// the menu, then each day's button, its next row, every level spelled on its tiles, the rate
// popups closed by their grey buttons, until the end-of-game popup. Live objects and
// animations are the same at every return to the days screen, and memory stays flat.

#include "WeekTestSupport.h"

#include "engine/services/LocalAppEvents.h"

namespace menu_test {
namespace {

class WeekTest : public WeekWorld {};

TEST_F(WeekTest, AWeekPlayedByTapsEndsTheGameWithEveryDayComplete) {
    Launch("game");
    driver().Tap("howtoplaybg");
    driver().Tap("gamePrevDetect");
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 200));
    // Back from an unfinished day: that day's list; the days screen is one step back.
    EXPECT_TRUE(Menu().inLevels);
    driver().Tap("prevDetect");
    Settle();

    std::size_t objects = 0, tweens = 0;
    [[maybe_unused]] long firstDayKb = 0;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // Counted from the first return after a finished day.
        if (day == 1) {
            objects = eng().LiveObjectCount();
            tweens = eng().RunningTweenCount();
        } else if (day > 1) {
            EXPECT_EQ(eng().LiveObjectCount(), objects);
            EXPECT_EQ(eng().RunningTweenCount(), tweens);
        }
        if (day == 1) firstDayKb = ResidentKb();
        PlayDayFromMenu(day);
        if (HasFatalFailure()) return;
    }
    // AddressSanitizer keeps freed memory in quarantine, so resident memory grows there anyway;
    // the counts above stand for leaks in that build.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(ResidentKb() - firstDayKb, 4 * 1024);
#endif

    driver().StepFrames(60);
    ASSERT_NE(driver().Find("panelGoVelmora"), nullptr);
    EXPECT_EQ(PopupManager::Instance().activePanelID, 5);
    EXPECT_TRUE(SaveManager::Instance().IsGameFinished());
    int achieved = 0;
    for (const auto& e : platform().analytics().events())
        if (e.name == "fb_mobile_level_achieved") {
            ++achieved;
            EXPECT_EQ(e.value, 0.0f);
            EXPECT_EQ(e.parameters.at("fb_level"), "EndGame");
        }
    EXPECT_EQ(achieved, 1);
    // The popup closed by its dimmer leads back to the menu: seven full rings.
    ASSERT_EQ(eng().activeSceneName(), "game");
    driver().TapAt({360, 1240});
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 300));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(Text("textprogress" + std::to_string(d)), "100%") << d;
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
    EXPECT_EQ(eng().callbackErrors(), 0u);
}

TEST_F(WeekTest, LeavingALevelUnsolvedAfterADayWasFinishedInTheRunOpensTheDaysScreen) {
    Installed();
    SetProgress(1, 0, 316);
    SetProgress(1, 1, 4);
    Launch();
    OpenDay(0);
    driver().Tap(Row(316)->gameObject());
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    PlayDay(0);
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 300));
    EXPECT_FALSE(Menu().inLevels);
    EXPECT_EQ(Text("textprogress1"), "100%");

    OpenDay(1);
    driver().Tap(Row(4)->gameObject());
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    Settle();
    driver().Tap("gamePrevDetect");
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 300));
    EXPECT_TRUE(TheTransporter::Instance().comeBackFromFinishedDay);
    EXPECT_FALSE(Menu().inLevels);
    EXPECT_EQ(X("main"), 0.0f);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

}  // namespace
}  // namespace menu_test
