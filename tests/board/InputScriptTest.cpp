// Timed input files: the events each line makes and where, and the line a mistake is on.

#include <gtest/gtest.h>

#include "Scripts/Debug/InputScript.h"

namespace {

using Kind = InputScript::Kind;

// Parses short input scripts held in the test and compares the result with what each line should
// produce. The first test reads one valid script and looks its events up by frame, because a tap
// or a swipe spreads over several frames. The second feeds in scripts with one bad line each and
// checks that parsing returns nothing and that the error text starts with the number of that line.
TEST(InputScript, LinesBecomeTimedEvents) {
    std::string error;
    const auto script = InputScript::Parse("# comment\n"
                                           "3 down 10 20\n"
                                           "4 move 11 21\n"
                                           "5 up 12 22\n"
                                           "7 tap 100 200\n"
                                           "9 tap gameLetter(Clone)#2\n"
                                           "12 swipe a#0 b#1 c\n"
                                           "20 key back\n"
                                           "21 screenshot /tmp/x.png\n"
                                           "\n",
                                           &error);
    ASSERT_TRUE(script) << error;
    struct Expect {
        long frame;
        Kind kind;
        std::string name;
        int index;
    };
    const Expect expected[] = {{3, Kind::Down, "", 0},  {4, Kind::Move, "", 0}, {5, Kind::Up, "", 0},
                               {7, Kind::Down, "", 0},  {8, Kind::Up, "", 0},   {9, Kind::Down, "gameLetter(Clone)", 2},
                               {10, Kind::Up, "", 0},   {12, Kind::Down, "a", 0}, {13, Kind::Move, "b", 1},
                               {14, Kind::Move, "c", 0}, {15, Kind::Up, "", 0}, {20, Kind::Key, "", 0}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.frame);
        // A tap on 7 presses on 7 and releases on 8, and a swipe over three targets from 12
        // presses, moves twice and releases on 15. Two events sharing a frame would fail here, and
        // an empty frame would stop the test before the [0] below.
        ASSERT_EQ(script->At(e.frame).size(), 1u);
        const auto& event = script->At(e.frame)[0];
        EXPECT_EQ(event.kind, e.kind);
        EXPECT_EQ(event.target.name, e.name);
        EXPECT_EQ(event.target.index, e.index);
    }
    // The release after a named target carries no name of its own (frames 10 and 15 above have
    // ""); this flag ties it to the place of the press instead.
    EXPECT_TRUE(script->At(10)[0].target.wherePressed);
    EXPECT_TRUE(script->At(15)[0].target.wherePressed);
    EXPECT_EQ(script->At(7)[0].target.point.x, 100);
    EXPECT_EQ(script->At(7)[0].target.point.y, 200);
    // A screenshot is read through its own lookup by frame, not as an event.
    EXPECT_EQ(script->ScreenshotsAfter(21), std::vector<std::string>{"/tmp/x.png"});
    // The screenshot on 21 counts towards the end of the script, although the last input event is
    // the key on 20.
    EXPECT_EQ(script->lastFrame(), 21);
}

TEST(InputScript, AMistakeNamesItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"x tap 1 1", "line 1"},         {"1 tap 1 1\n-2 up 1 1", "line 2"}, {"1 jump 1 1", "line 1"},
        {"1\n", "line 1"},               {"1 down 1", "line 1"},             {"1 swipe a", "line 1"},
        {"1 key home", "line 1"},        {"1 screenshot", "line 1"},         {"#\n\n3 tap a#x", "line 3"},
        {"1 tap -5 3", "line 1"},        {"1 tap a b c", "line 1"},
    };
    for (auto [text, line] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, &error));
        // rfind with start 0 can match only at the very beginning, so this is a prefix test and
        // the wording after the line number stays free.
        EXPECT_EQ(error.rfind(line, 0), 0u) << error;
    }
}

}  // namespace
