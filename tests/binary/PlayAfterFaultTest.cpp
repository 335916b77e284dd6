// The finished game started on a data folder in trouble: a full disk, a --data-dir that is a
// file, a path of spaces and non-ASCII letters, and each kind of damaged save. Each run reaches
// the board and plays on (a word is found), says once what happened, and the next launch reads
// back what was not damaged and what the run could save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "EarlierSave.h"
#include "GameBinaryRun.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

using binary_test::DamageOnePage;
using binary_test::EarlierSave;
using binary_test::GameRun;
using binary_test::kNobody;
using binary_test::ReadFile;
using binary_test::RunGame;
using binary_test::WriteFile;

// The store's lines on standard error.
std::vector<std::string> Said(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.find("Preferences:") != std::string::npos || line.rfind("velmora-cup", 0) == 0) out.push_back(line);
    return out;
}

// Level 1:0:0 of the earlier save is table entry 0: its first word, spelled by tapping tiles in order.
const char* const kFirstWord[] = {"75 tap gameLetter(Clone)#0", "77 tap gameLetter(Clone)#1", "79 tap gameLetter(Clone)#2"};

std::vector<std::string> PlayFirstWord(const fs::path& dir, const fs::path& work, const fs::path& state) {
    const fs::path input = work / "first-word.txt";
    std::ofstream out(input);
    for (const char* line : kFirstWord) out << line << "\n";
    out.close();
    ::chmod(input.c_str(), 0644);
    return {"--offscreen", "--data-dir", dir.string(), "--level", "1:0:0", "--lang", "en", "--input", input.string(),
            "--frames", "200", "--state-out", state.string()};
}

struct FaultCase {
    const char* name;
    // Makes the trouble in `dir` (below `work`); returns the folder the game is given.
    std::function<fs::path(const fs::path& work, const fs::path& dir)> make;
    bool asPlayer;
    // Each store line said, in order: words it holds.
    std::vector<std::vector<std::string>> lines;
    int cluesAfter;           // what the next launch reads
    bool foundWordKept;       // the next launch shows the found word
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PlayAfterFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PlayAfterFault, ReachesTheBoardSaysOnceAndPlaysOn) {
#ifndef VELMORA_GAME_BINARY
    GTEST_SKIP() << "the game binary is not built here";
#endif
    const FaultCase& c = GetParam();
    if (const std::string why = binary_test::CannotRunAsPlayer(); c.asPlayer && !why.empty()) GTEST_SKIP() << why;
    engine::TempFolder root;
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path given = c.make(work, work / "data");
    if (given.empty()) GTEST_SKIP() << "this fault cannot be made here";
    if (c.asPlayer && ::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(root.path().c_str(), kNobody, kNobody), 0);
    }
    ::chmod(root.path().c_str(), 0755);
    ::chmod(work.c_str(), 0777);

    const fs::path state = work / "state.json";
    const GameRun first = RunGame(PlayFirstWord(given, work, state), c.asPlayer);
    SCOPED_TRACE("stderr:\n" + first.err);
    ASSERT_EQ(first.status, 0);
    const auto said = Said(first.err);
    ASSERT_EQ(said.size(), c.lines.size());
    for (std::size_t i = 0; i < said.size(); ++i)
        for (const auto& words : c.lines[i]) EXPECT_THAT(said[i], HasSubstr(words));
    const json shown = json::parse(ReadFile(state), nullptr, false);
    ASSERT_FALSE(shown.is_discarded());
    EXPECT_EQ(shown["scene"], "game");
    ASSERT_TRUE(shown["words"].is_array());
    EXPECT_EQ(shown["words"][0]["found"], true) << "play did not go on";

    // The next launch, with the trouble gone where it was only for the run.
    const fs::path again = work / "again.json";
    const GameRun second = RunGame({"--offscreen", "--data-dir", given.string(), "--level", "1:0:0", "--lang", "en",
                                    "--frames", "5", "--state-out", again.string()},
                                   c.asPlayer);
    SCOPED_TRACE("next launch:\n" + second.err);
    ASSERT_EQ(second.status, 0);
    const json later = json::parse(ReadFile(again), nullptr, false);
    ASSERT_FALSE(later.is_discarded());
    EXPECT_EQ(later["clues"], c.cluesAfter);
    EXPECT_EQ(later["words"][0]["found"], c.foundWordKept);
}

fs::path Plain(const fs::path&, const fs::path& dir) {
    fs::create_directories(dir);
    EarlierSave(dir);
    return dir;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlayAfterFault,
    ::testing::Values(
        FaultCase{"DataDirIsAFile",
                  [](const fs::path& work, const fs::path&) {
                      WriteFile(work / "notes", "a file, not a folder\n");
                      return work / "notes";
                  },
                  false,
                  {{"[error] Preferences: the data folder ", "notes cannot be used", "last only until the game closes"}},
                  10,
                  false},
        FaultCase{"PathWithSpacesAndNonAscii",
                  [](const fs::path& work, const fs::path&) {
                      const fs::path dir = work / "my games" / "Välmöra Cüp ёж 日本";
                      fs::create_directories(dir);
                      EarlierSave(dir);
                      return dir;
                  },
                  false,
                  {},
                  42,
                  true},
        FaultCase{"UnreadableSave",
                  [](const fs::path& work, const fs::path& dir) {
                      Plain(work, dir);
                      fs::permissions(dir / "prefs.db", fs::perms::none);
                      return dir;
                  },
                  true,
                  {{"[error] Preferences: the saved file ", "could not be read", "kept whole as"}},
                  10,
                  true},
        FaultCase{"UnreadableKeyFile",
                  [](const fs::path& work, const fs::path& dir) {
                      Plain(work, dir);
                      fs::permissions(dir / "prefs.key", fs::perms::none);
                      return dir;
                  },
                  true,
                  {{"[error] Preferences: the key file ", "could not be read", "kept whole as"}},
                  10,
                  true},
        FaultCase{"EmptySave",
                  [](const fs::path& work, const fs::path& dir) {
                      Plain(work, dir);
                      fs::resize_file(dir / "prefs.db", 0);
                      return dir;
                  },
                  false,
                  {{"[error] Preferences: the saved file ", "is empty although progress was saved before"}},
                  10,
                  true},
        FaultCase{"DamagedPage",
                  [](const fs::path& work, const fs::path& dir) {
                      Plain(work, dir);
                      DamageOnePage(dir / "prefs.db");
                      return dir;
                  },
                  false,
                  {{"[error] Preferences: the saved file ", "is damaged", "carried into a fresh save"}},
                  42,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that is full from the start: a small tmpfs filled up when run as root, else a limit on
// the size of the files the game writes. The board plays on in memory, the store says so once,
// and the next launch, with room again, finds the earlier save whole.
TEST(PlayAfterFault, FullDiskPlaysOnAndKeepsTheEarlierSave) {
#ifndef VELMORA_GAME_BINARY
    GTEST_SKIP() << "the game binary is not built here";
#endif
    engine::TempFolder root;
    const fs::path dir = root / "data";
    fs::create_directories(dir);
    const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    EarlierSave(dir);
    const fs::path filler = dir / "filler";
    if (mounted) {
        // Fill what is left of the disk.
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    const fs::path state = root / "state.json";
    auto args = PlayFirstWord(dir, root.path(), state);
    // Under a file-size limit the state file cannot be written either: only the store is asked.
    if (!mounted) args.resize(args.size() - 2);
    const GameRun run = RunGame(args, false, mounted ? 0 : 1);
    SCOPED_TRACE("stderr:\n" + run.err);
    if (mounted) {
        EXPECT_EQ(run.status, 0);
    }
    const auto said = Said(run.err);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_THAT(said[0], HasSubstr("changes cannot be saved"));
    if (mounted) {
        const json shown = json::parse(ReadFile(state), nullptr, false);
        ASSERT_FALSE(shown.is_discarded());
        EXPECT_EQ(shown["words"][0]["found"], true) << "play did not go on";
        fs::remove(filler);
    }
    const fs::path again = root / "again.json";
    const GameRun second = RunGame({"--offscreen", "--data-dir", dir.string(), "--level", "1:0:0", "--lang", "en",
                                    "--frames", "5", "--state-out", again.string()});
    SCOPED_TRACE("next launch:\n" + second.err);
    EXPECT_TRUE(Said(second.err).empty());
    const json later = json::parse(ReadFile(again), nullptr, false);
    ASSERT_FALSE(later.is_discarded());
    EXPECT_EQ(later["clues"], 42);
    EXPECT_EQ(later["scene"], "game");
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
}

}  // namespace
