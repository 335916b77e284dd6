// The days screen: the seven percentages and rings, a day button's list header, the slides in and
// out with the gate, the back key on each screen, and the screen the menu opens on after a level.

#include "MenuTestSupport.h"

#include "engine/tween/Ease.h"

namespace menu_test {
namespace {

// Drives the days screen as a player would and reads back positions, texts, ring fills and the
// input gate. The tests first write an installation and progress into the data folder, then Launch
// starts a new run that picks those saves up, so saves made before Launch are what the screen
// shows. A day tap slides "main" out to the left and "levels" in from the right while the gate is
// shut, and going back reverses it. Day numbers are zero-based in the code and one-based in object
// names.
class DaysScreenTest : public MenuWorld {};

TEST_F(DaysScreenTest, PercentagesAreTruncatedAndFollowTheSavedProgressAndOrder) {
    Installed();
    struct Case {
        int day;
        int progress;
        const char* text;
        float fill;
    };
    // A day holds 317 levels and the percentage is cut, not rounded: 100 / 317 is 31.5 % and shows
    // 31, 316 / 317 is 99.7 % and shows 99, so 100 appears only when the last level is done. The
    // ring takes the cut value too, 0.31 and not 0.315, which the 1e-6 tolerance below can tell
    // apart.
    const std::vector<Case> cases = {{0, 0, "0%", 0}, {1, 1, "0%", 0}, {2, 100, "31%", 0.31f},
                                     {3, 316, "99%", 0.99f}, {4, 317, "100%", 1}};
    for (const Case& c : cases) SetProgress(1, c.day, c.progress);
    SetProgress(1, 5, 40);
    // With no levels in the day there is nothing to divide the saved 40 by; the screen must show 0
    // % and log no error.
    CutOrder(5, 0);  // an empty order
    Launch();
    EXPECT_FALSE(Menu().inLevels);
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.day + 1);
        EXPECT_EQ(Text("textprogress" + n), c.text) << "day " << c.day;
        EXPECT_NEAR(Fill("progress" + n), c.fill, 1e-6) << "day " << c.day;
    }
    EXPECT_EQ(Text("textprogress6"), "0%");
    EXPECT_EQ(Fill("progress6"), 0.0f);
    EXPECT_EQ(X("main"), 0.0f);
    EXPECT_EQ(X("levels"), 500.0f);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(DaysScreenTest, ADayButtonActsOnTouchDownAndFillsTheHeader) {
    Installed();
    SetProgress(1, 2, 100);
    Launch();
    driver().Press("buttonLevel3");
    // Read before Release, so the day can only have been chosen by the press itself.
    EXPECT_EQ(TheTransporter::Instance().currentDay, 2);
    EXPECT_TRUE(Menu().inLevels);
    driver().Release();
    Settle();
    EXPECT_EQ(Text("levelsTitle"), "Wednesday");
    EXPECT_EQ(Text("levelsTitle2"), "Mocha");
    EXPECT_EQ(TheTransporter::Instance().currentLevelFullName, "Wednesday Mocha");
    EXPECT_EQ(driver().SpriteOf("progressday"), "Sprites/progress3");
    EXPECT_EQ(driver().SpriteOf("progressday-bg"), "Sprites/border3");
    EXPECT_EQ(Text("textprogressday"), "31%");
    EXPECT_NEAR(Fill("progressday"), 0.31f, 1e-6);
    EXPECT_EQ(List().GetNumberOfCells(ListView()), 317);

    // A drag that starts on a day button opens that day's list too.
    driver().Tap("prevDetect");
    Settle();
    // Taken after Settle, when the slide back is over and the button is at rest.
    const engine::Vec2 from = driver().ScreenPointOf("buttonLevel4");
    driver().DragPoints(from, {from.x + 40, from.y - 200}, 6);
    Settle();
    EXPECT_EQ(TheTransporter::Instance().currentDay, 3);
    EXPECT_EQ(Text("levelsTitle"), "Thursday");
    EXPECT_EQ(X("levels"), 0.0f);
}

// Positions seen frame by frame, counted from the frame that took the touch.
struct Slide {
    // The three lists run in parallel: index f holds what was seen after f further frames.
    std::vector<float> leaving;
    std::vector<float> arriving;
    std::vector<bool> gate;
};

TEST_F(DaysScreenTest, SlidesMoveTheScreensWithTheirEasesBehindTheGate) {
    Installed();
    Launch();
    // Samples before it steps, so index 0 is the state the touch left behind. At 60 frames a
    // second, 30 samples cover half a second, longer than the whole slide.
    const auto record = [&](const char* leaving, const char* arriving, int frames) {
        Slide s;
        for (int f = 0; f < frames; ++f) {
            s.leaving.push_back(X(leaving));
            s.arriving.push_back(X(arriving));
            s.gate.push_back(GateOpen());
            driver().StepFrames(1);
        }
        return s;
    };
    driver().PressAt(driver().ScreenPointOf("buttonLevel3"));
    // Frame 0 is the touch's own frame.
    Slide in = record("main", "levels", 30);
    driver().Release();
    EXPECT_FALSE(in.gate[0]);
    EXPECT_EQ(X("cluesCanvas"), X("main"));
    const auto inCubic = [](float t) { return engine::EvaluateEase(engine::Ease::InCubic, t); };
    const auto outCubic = [](float t) { return engine::EvaluateEase(engine::Ease::OutCubic, t); };
    // Half-way through the leaving screen's 0.25 s (frame 7.5) and the arriving one's.
    EXPECT_NEAR(in.leaving[15], -500.0f, 1e-3);
    // The leaving screen takes 15 frames. At frame 6, t is 0.4 and its cube 0.064, so it has moved
    // only 32 of its 500 units.
    EXPECT_NEAR(in.leaving[6], -500.0f * inCubic(6.0f / 15), 1.0f);
    EXPECT_EQ(in.arriving[7], 500.0f);
    // The arriving screen starts 7.2 frames (0.12 s) late and also runs 15 frames. At frame 14, t
    // is 0.453, the ease gives 0.837 and the screen is near 82. It ends at 22.2, hence a shut gate
    // at frame 21 and an open one at 23.
    EXPECT_NEAR(in.arriving[14], 500.0f - 500.0f * outCubic((14 - 7.2f) / 15), 2.0f);
    EXPECT_FALSE(in.gate[21]);
    EXPECT_EQ(in.arriving[23], 0.0f);
    EXPECT_TRUE(in.gate[23]);

    // Back: "prevDetect" and Escape alike.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "prevDetect");
        if (escape) {
            // The first pass ended on the days screen, so a list has to be opened again before
            // Escape can leave it.
            OpenDay(1);
            driver().PressKey(engine::Key::Escape, 1);
        } else {
            driver().PressAt(driver().ScreenPointOf("prevDetect"));
        }
        // The flag turns at once, before the screens have moved.
        EXPECT_FALSE(Menu().inLevels);
        Slide out = record("levels", "main", 30);
        if (!escape) driver().Release();
        EXPECT_NEAR(out.leaving[15], 500.0f, 1e-3);
        EXPECT_LT(out.arriving[14], 0.0f);
        EXPECT_EQ(out.arriving[23], 0.0f);
        EXPECT_TRUE(out.gate[23]);
        EXPECT_FALSE(out.gate[20]);
    }
    EXPECT_FALSE(platform().quitRequested());
}

TEST_F(DaysScreenTest, TapsDuringASlideAreDroppedAndTheFirstAfterItIsTaken) {
    Installed();
    struct Case {
        // The slide test finds the gate shut at frame 21 and open at 23: 0.3 s is frame 18, inside
        // the slide, and 0.4 s is frame 24, just past it.
        double after;  // seconds after the day tap
        bool taken;
    };
    for (const Case& c : {Case{0.3, false}, Case{0.4, true}}) {
        SCOPED_TRACE(c.after);
        Launch();
        const std::int64_t tap = driver().frame();
        driver().Tap("buttonLevel3");
        // The day tap uses up frames of its own, so only the remainder is stepped. Adding 0.5
        // rounds the product to the nearest frame.
        driver().StepFrames(static_cast<int>(c.after * kFps + 0.5) - static_cast<int>(driver().frame() - tap));
        driver().Tap("prevDetect");
        EXPECT_EQ(Menu().inLevels, !c.taken);
    }
}

TEST_F(DaysScreenTest, EscapeQuitsOnTheDaysScreenAndOnlyHidesAShownPopup) {
    Installed();
    Launch();
    driver().Tap("settings");
    Settle();
    ASSERT_TRUE(PopupManager::Instance().isShown());
    driver().PressKey(engine::Key::Escape, 1);
    // One press does one thing: it closes the popup and must not also quit.
    EXPECT_FALSE(PopupManager::Instance().isShown());
    EXPECT_FALSE(platform().quitRequested());
    Settle();
    driver().PressKey(engine::Key::Escape, 1);
    EXPECT_TRUE(platform().quitRequested());
}

TEST_F(DaysScreenTest, EscapeDuringTheSlideInSlidesBackFromWhereTheScreensAre) {
    Installed();
    Launch();
    driver().Tap("buttonLevel3");
    driver().StepFrames(4);  // 0.1 s after the tap's touch
    // Unlike the taps in the test before, Escape is obeyed in mid-slide.
    driver().PressKey(engine::Key::Escape, 1);
    EXPECT_FALSE(Menu().inLevels);
    // 40 frames outlast a full slide, so a leftover move of the interrupted slide in would show up
    // as a wrong resting place.
    driver().StepFrames(40);
    EXPECT_EQ(X("main"), 0.0f);
    EXPECT_EQ(X("cluesCanvas"), 0.0f);
    EXPECT_EQ(X("levels"), 500.0f);
    EXPECT_TRUE(GateOpen());
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(DaysScreenTest, LeavingALevelOpensItsDayListAtOnceUnlessItsDayWasFinished) {
    Installed();
    SetProgress(1, 4, 10);
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "day finished earlier in the run" : "unfinished day");
        Launch();
        OpenDay(4);
        // With 10 levels solved, row 10 is the next one and so can be played.
        driver().Tap(Row(10)->gameObject());
        ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
        // Set by hand in place of playing a whole day; the menu reads it to choose between the
        // day's list and the days screen.
        TheTransporter::Instance().comeBackFromFinishedDay = finished;
        driver().Tap("gamePrevDetect");
        ASSERT_TRUE(driver().StepUntil([&] { return eng().activeSceneName() == "menu"; }, 200));
        driver().StepFrames(1);  // the menu's first frame
        EXPECT_EQ(Menu().inLevels, !finished);
        // The screens stand at their final places on the first frame, without a slide.
        EXPECT_EQ(X("levels"), finished ? 500.0f : 0.0f);
        EXPECT_EQ(X("main"), finished ? 0.0f : -500.0f);
        if (!finished) {
            EXPECT_EQ(Text("levelsTitle"), "Friday");
            EXPECT_EQ(Text("textprogressday"), "3%");
            EXPECT_TRUE(Row(10) && Row(10)->levelBackgroundHighlightImage->gameObject().activeSelf());
        }
        Settle();
        EXPECT_EQ(Errors(), 0u) << ErrorLines();
    }
}

}  // namespace
}  // namespace menu_test
