// Timed input files found by fuzzing the reader: frame numbers so large that counting the
// frames after them (a tap's lift, a swipe's steps) would overflow are refused with their line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Debug/InputScript.h"

namespace {

struct BadFile {
    const char* text;
    const char* says;
};

TEST(BadInputFile, FramesTooFarAreRefusedWithTheirLine) {
    const BadFile cases[] = {
        {"9223372036854775807 tap a", "line 1: \"9223372036854775807\" is not a frame number (0 to 1000000000)"},
        {"9223372036854775807 tap 1 1", "line 1: \"9223372036854775807\" is not a frame number"},
        {"1 tap a\n9223372036854775806 swipe a b c", "line 2: \"9223372036854775806\" is not a frame number"},
        {"1000000001 key back", "line 1: \"1000000001\" is not a frame number"},
        {"99999999999999999999 down 1 1", "line 1: \"99999999999999999999\" is not a frame number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error).has_value());
        EXPECT_THAT(error, ::testing::StartsWith(c.says));
    }
}

TEST(BadInputFile, TheLastFrameAllowedStillPlays) {
    std::string error;
    const auto script = InputScript::Parse("1000000000 tap a\n999999990 swipe a b c", &error);
    ASSERT_TRUE(script.has_value()) << error;
    // A tap lifts on the next frame, a swipe moves a frame a step and lifts after its last.
    EXPECT_EQ(script->lastFrame(), 1000000001);
    EXPECT_EQ(script->At(999999993).size(), 1u);
}

}  // namespace
