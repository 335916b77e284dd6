// Timed input files found by fuzzing the reader: frame numbers so large that counting the
// frames after them (a tap's lift, a swipe's steps) would overflow are refused with their line.
// Lines without end and raw bytes: the reader stops at the first long line, and a bad line's
// bytes are shown escaped.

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

TEST(BadInputFile, LongLinesStopTheReadAndRawBytesAreShownEscaped) {
    const std::string longest(64 * 1024, 'x');
    const BadFile cases[] = {
        {nullptr, "line 1: longer than 65536 bytes"},
        {nullptr, "line 3: longer than 65536 bytes"},
        {"1 tap a\n\x1b[2J\x07 tap a", "line 2: \"\\x1B[2J\\x07\" is not a frame number"},
        {"1 jump\x9b\xff\xc2\x85\\", "line 1: unknown event \"jump\\x9B\\xFF\\xC2\\x85\\\\\""},
        {"1 tap a\n2 swipe a \x1b]0;x\x07#z c", "line 2: \"\\x1B]0;x\\x07#z\" is not NAME or NAME#K"},
    };
    const std::string texts[] = {std::string(64 * 1024 + 1, '\0'), "1 tap a\n#" + longest.substr(1) + "\n#" + longest};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string text = cases[i].text ? cases[i].text : texts[i];
        SCOPED_TRACE(cases[i].says);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, &error).has_value());
        EXPECT_THAT(error, ::testing::StartsWith(cases[i].says));
    }
    // A line of 64 KiB, its end aside, is read.
    std::string error;
    EXPECT_TRUE(InputScript::Parse("#" + longest.substr(1) + "\n1 tap a\n", &error).has_value()) << error;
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
