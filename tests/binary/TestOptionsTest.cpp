// The game binary's test options: --level opens the game screen or refuses a level that is not
// there, --input plays timed input and writes its screenshots, a bad line stops the run first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "engine/headless/TempFolder.h"

namespace {

using binary_test::GameRun;

// The game with its home and data home below `home`.
GameRun Game(const std::vector<std::string>& args, const engine::TempFolder& home) {
    // HOME and XDG_DATA_HOME both point below the test's own folder, so anything a run writes
    // outside its data folder lands where the test can look for it.
    binary_test::GameStart start;
    start.env = {{"HOME", home.path().string()}, {"XDG_DATA_HOME", (home.path() / "xdg").string()}};
    return binary_test::RunGame(args, start);
}

class TestOptions : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so no test starts a game that was
    // not built.
    void SetUp() override {
#ifndef VELMORA_GAME_BINARY
        GTEST_SKIP() << "no game binary in this build";
#endif
    }
    // The test never creates this folder itself; finding prefs.db in it later shows that the run
    // made it.
    std::string Data() const { return (data.path() / "saves").string(); }
    engine::TempFolder home{"velmora-home-"};
    engine::TempFolder data{"velmora-options-"};
};

TEST_F(TestOptions, LevelOutsideTheOrderOrMalformedExitsBeforeTheRun) {
    struct Case {
        const char* level;
        const char* says;
    };
    // The first four values have three numbers and fail on a range; the last two fail on their
    // form, by a missing part or by letters. Each text is only a part of the expected message.
    const Case cases[] = {{"1:0:317", "outside day 0's order"}, {"1:0:-1", "outside"}, {"10:0:0", "language 10"},
                          {"1:7:0", "day 7"},                 {"1:0", "L:D:N"},     {"a:b:c", "L:D:N"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const GameRun run = Game({"--offscreen", "--frames", "1", "--data-dir", Data(), "--level", c.level}, home);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(TestOptions, InputPlaysAndTakesScreenshotsInTheRunsFolderOnly) {
    const auto script = data.path() / "input.txt";
    const auto shot = data.path() / "board.png";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(script) << "# the board after its deal\n"
                             "70 tap gameLetter(Clone)#0\n"
                             "75 screenshot " << shot.string() << "\n";
    const GameRun run = Game({"--offscreen", "--data-dir", Data(), "--level", "1:0:0", "--input", script.string()}, home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The size limit rules out an empty or barely started image, which existence alone would let
    // pass.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Data()) / "prefs.db"));
    // Both places are checked: the folder named by XDG_DATA_HOME and the usual fallback below
    // HOME.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "xdg"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".local"));
}

TEST_F(TestOptions, BadInputLineIsToldWithItsNumber) {
    const auto script = data.path() / "bad.txt";
    // The swipe names one tile and no second one. It is the third line only if the comment line is
    // counted too.
    std::ofstream(script) << "0 tap 10 10\n# fine\n12 swipe only#0\n";
    const GameRun run = Game({"--offscreen", "--data-dir", Data(), "--level", "1:0:0", "--input", script.string()}, home);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    // No store file means that the run stopped before it saved anything.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Data()) / "prefs.db"));
}

}  // namespace
