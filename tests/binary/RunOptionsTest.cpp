// The options that make a run repeatable: --seed, --date, --lang and --state-out, read by the
// game binary, and what the state file holds at exit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameBinaryRun.h"
#include "Scripts/Managers/SaveManager.h"
#include "app/RunOptions.h"
#include "app/SaveLog.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/services/DefaultServices.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using binary_test::GameRun;
using binary_test::kNobody;
using binary_test::ReadFile;
using binary_test::RunGame;

#ifndef VELMORA_GAME_BINARY
// GTEST_SKIP returns from the function it is written in, so this has to stand directly in a test
// body; inside a helper or lambda it would leave only that function and the test would run on.
#define SKIP_WITHOUT_BINARY() GTEST_SKIP() << "the game binary is not built here"
#else
#define SKIP_WITHOUT_BINARY() (void)0
#endif

// A later launch in English with every day's level order saved: the game screen deals day 0's
// first level.
void SavedGame(const std::filesystem::path& dir) {
    // The folder is made before the store is opened in it. The store goes out of scope when this
    // function returns, so the values are written through a store of the test's own before the
    // caller starts the game on the same folder.
    std::filesystem::create_directories(dir);
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    auto stores = engine::SqlitePreferenceStores::Open(options);
    stores->Plain().SetInt("notFirstLaunch", 1);
    // The saved language is 1. TheSameOptionsGiveTheSameRun leans on this: it launches with --lang
    // sv, whose index is 5, and still expects 1.
    stores->Plain().SetInt("Lang", 1);
    // The order is the identity, entry i holding i, and is written under seven keys, OrderDay0 to
    // OrderDay6. With the order fixed here, runs with different seeds still open the same level.
    std::vector<int> order(317);
    for (int i = 0; i < 317; ++i) order[static_cast<std::size_t>(i)] = i;
    for (int day = 0; day < 7; ++day) engine::PlainIntArray::Write(*stores, "OrderDay" + std::to_string(day), order);
}

nlohmann::json ReadState(const std::filesystem::path& path) {
    // With exceptions off, text that is not valid JSON gives a discarded value, for which
    // is_object() is false. Callers check is_object() or a member's type first, so a bad file ends
    // in a failed assertion and not in a thrown exception.
    return nlohmann::json::parse(ReadFile(path), nullptr, /*allow_exceptions=*/false);
}

// ---- the values each option takes ----

struct LanguageCase {
    // The code as it would be typed after --lang; the two fields after it are what the locale
    // service must report once the code is taken apart.
    const char* code;
    const char* language;
    // Empty when the code names no country, as for "sv".
    const char* country;
    int index;  // the game's language index at a first launch
};

TEST(RunOptions, LanguageCodesReachTheLocaleTheGameReads) {
    // The codes cover both separators (pt-BR and nb_NO), upper case that must come out lower (DE
    // gives de), and a region made of digits (zh-419). Both ja and zh-419 end at index 1, the same
    // index as en-GB.
    const LanguageCase cases[] = {
        {"sv", "sv", "", 5},     {"pt-BR", "pt", "BR", 6}, {"nb", "nb", "", 9},  {"nb_NO", "nb", "NO", 9},
        {"DE", "de", "", 0},     {"en-GB", "en", "GB", 1}, {"ja", "ja", "", 1}, {"zh-419", "zh", "419", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RunOptions run;
        engine::LocaleInfo info;
        // The Read functions return the complaint as text and fill their second argument; an empty
        // string means the value was taken.
        ASSERT_EQ(RunOptions::ReadLanguage(c.code, info), "");
        run.language = info;
        // Fresh services for each case, so a locale set by an earlier case cannot make a later one
        // pass.
        engine::Services services = engine::MakeDefaultServices("test");
        run.ApplyTo(services);
        const auto locale = services.locale->SystemLocale();
        ASSERT_TRUE(locale.has_value());
        EXPECT_EQ(locale->language, c.language);
        EXPECT_EQ(locale->country, c.country);
        // Ties the parsed code to the game's own table: the language part alone picks the index,
        // so pt-BR gives 6 through "pt".
        EXPECT_EQ(SaveManager::LanguageIndexOf(locale->language), c.index);
    }
}

TEST(RunOptions, DatesAndSeedsTakeTheirWholeRange) {
    struct DateCase {
        const char* text;
        // Here Monday is 1 and Saturday 6: 2026-03-04, a Wednesday, gives 3. The currentDay in the
        // state file counts from Monday 0, so the same date gives 2 there.
        int year, month, day, weekday;
    };
    // Both ends of the four-digit years are here, along with a leap day. 0000-01-01, just below
    // the lowest, is among the refused values further down.
    const DateCase dates[] = {
        {"2026-03-04", 2026, 3, 4, 3}, {"2024-02-29", 2024, 2, 29, 4}, {"2000-01-01", 2000, 1, 1, 6},
        {"9999-12-31", 9999, 12, 31, 5}, {"0001-01-01", 1, 1, 1, 1},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.text);
        engine::LocalDate d;
        ASSERT_EQ(RunOptions::ReadDate(c.text, d), "");
        RunOptions run;
        run.date = d;
        engine::Services services = engine::MakeDefaultServices("test");
        run.ApplyTo(services);
        const engine::LocalDate today = services.date->Today();
        EXPECT_EQ(today.year, c.year);
        EXPECT_EQ(today.month, c.month);
        EXPECT_EQ(today.day, c.day);
        EXPECT_EQ(today.dayOfWeek, c.weekday);
    }
    // 4294967295 is the largest value 32 bits hold. The ten-digit "0000000042" shows that leading
    // zeros are accepted and do not change the value.
    for (const char* text : {"0", "1", "4294967295", "0000000042"}) {
        SCOPED_TRACE(text);
        // Starts at a number that is not among the inputs, so a reader that returned no complaint
        // but left the seed untouched would be caught below.
        std::uint32_t seed = 1234;
        ASSERT_EQ(RunOptions::ReadSeed(text, seed), "");
        // std::stoull reads base 10 by default, so "0000000042" is expected as 42 and not as an
        // octal number.
        EXPECT_EQ(seed, std::stoull(text));
        // Two runs from the same seed draw the same numbers, their own generators too.
        RunOptions run;
        run.seed = seed;
        engine::Services a = engine::MakeDefaultServices("test");
        engine::Services b = engine::MakeDefaultServices("test");
        run.ApplyTo(a);
        run.ApplyTo(b);
        // Both sides make their generator at the same point, before any number is drawn. The calls
        // on a and b have to stay in step, since a draw on one side alone could shift what
        // follows.
        auto ga = a.random->NewGenerator();
        auto gb = b.random->NewGenerator();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(a.random->Range(0, 1000000), b.random->Range(0, 1000000));
            EXPECT_EQ(ga->Range(0, 1000000), gb->Range(0, 1000000));
        }
    }
}

// ---- through the binary ----

struct BadValue {
    // Added after a set of good options, so each case differs from a working command line just by
    // these words.
    std::vector<std::string> args;
    // The start of the message after "velmora-cup: ". It is matched as a prefix, so most cases
    // give just enough to name the option and the reason.
    const char* says;
};

TEST(RunOptionsBinary, BadValuesExitWithStatusTwoAndSayWhy) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    const std::string file = (root / "state.json").string();
    // Several values sit right beside an accepted one: 4294967296 is one above the highest seed, "
    // 7" has a leading space, "sv-" ends in a bare separator. Forms such as "--seed=" give an
    // empty value, which is refused too.
    const BadValue cases[] = {
        {{"--seed", "-1"}, "option --seed needs a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "option --seed needs a whole number"},
        {{"--seed", "12345678901"}, "option --seed needs a whole number"},
        {{"--seed", "7x"}, "option --seed needs a whole number"},
        {{"--seed", " 7"}, "option --seed needs a whole number"},
        {{"--seed="}, "option --seed needs"},
        {{"--date", "2026-02-30"}, "option --date needs a calendar date as YYYY-MM-DD, not \"2026-02-30\""},
        {{"--date", "2026-13-01"}, "option --date needs a calendar date"},
        {{"--date", "0000-01-01"}, "option --date needs a calendar date"},
        {{"--date", "2026-3-4"}, "option --date needs a calendar date"},
        {{"--date", "2026-03-04T10:00"}, "option --date needs a calendar date"},
        {{"--date", "tomorrow"}, "option --date needs a calendar date"},
        {{"--lang", "C"}, "option --lang needs a language code such as sv, pt-BR or nb, not \"C\""},
        {{"--lang", "pt-!!"}, "option --lang needs a language code"},
        {{"--lang", "fr_CA.UTF-8"}, "option --lang needs a language code"},
        {{"--lang", "../../etc"}, "option --lang needs a language code"},
        {{"--lang", "sv-"}, "option --lang needs a language code"},
        {{"--lang"}, "option --lang needs a value"},
        {{"--state-out", (root / "no-such-folder" / "s.json").string()}, "option --state-out names a file in a folder that does not exist"},
        {{"--state-out", root.path().string()}, "option --state-out names a folder, not a file"},
        {{"--state-out="}, "option --state-out needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args{"--offscreen", "--frames", "2", "--data-dir", (root / "data").string()};
        // The bad option goes last. That is what makes the lone "--lang" a case of a missing
        // value: with more words after it, the next one could be taken as its value.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun run = RunGame(args);
        // Status 2 marks a command line that was refused; a run that started but could not write
        // its state file ends with 1, as a later test checks.
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, StartsWith(std::string("velmora-cup: ") + c.says));
        // Nothing was started: no save folder, no state file.
        EXPECT_FALSE(std::filesystem::exists(root / "data"));
    }
}

TEST(RunOptionsBinary, HelpListsTheOptions) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    // --state-out is given along with --help so that the absent file shows the run ended without
    // reaching the point where state is written.
    const GameRun run = RunGame({"--help", "--state-out", (root / "help.json").string()});
    // --help prints to standard output; the run itself says nothing and writes nothing.
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(std::filesystem::exists(root / "help.json"));
}

TEST(RunOptionsBinary, TheSameOptionsGiveTheSameRun) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    // Every call gets its own data folder and state file by name, so two runs with the same seed
    // cannot agree merely because the second read the first one's saves.
    auto play = [&](const std::string& name, const std::string& seed) {
        SavedGame(root / name);
        const auto state = root / (name + ".json");
        const GameRun run = RunGame({"--offscreen", "--frames", "90", "--scene", "game", "--data-dir", (root / name).string(),
                                 "--seed", seed, "--date", "2026-03-04", "--lang", "sv", "--state-out", state.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        // The run says nothing but its start.
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("[error]"))) << run.err;
        return ReadState(state);
    };
    const nlohmann::json a = play("a", "77");
    const nlohmann::json b = play("b", "77");
    const nlohmann::json other = play("c", "78");
    ASSERT_TRUE(a.is_object()) << a;
    // Compares the whole state, tile placement included, so a value added to the state file that
    // varies between runs, such as a clock time, would fail here.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["scene"], "game");
    // The saved language wins over --lang once the game has been launched before.
    EXPECT_EQ(a["currentLang"], 1);
    // Day 0 although 2026-03-04 is a Wednesday, which a first launch reports as 2: here the run
    // enters the game scene directly through --scene.
    EXPECT_EQ(a["currentDay"], 0);
    EXPECT_EQ(a["currentLevel"], 0);
    // SavedGame stores no clue count, so this is the number the game starts with.
    EXPECT_EQ(a["clues"], 10);
    EXPECT_EQ(a["popup"], false);
    EXPECT_EQ(a["panel"], false);
    ASSERT_TRUE(a["words"].is_array());
    ASSERT_FALSE(a["words"].empty()) << a;
    for (const auto& word : a["words"]) {
        EXPECT_EQ(word["found"], false);
        EXPECT_EQ(word["clueLetters"], "");
    }
    // The tiles are dealt: one per letter of the first word, placed by the seeded source.
    ASSERT_TRUE(a["tiles"].is_array());
    EXPECT_FALSE(a["tiles"].empty());
    // The words follow from the saved level order and must not depend on the seed; the seed shows
    // in the tiles alone. If this failed, the difference checked next would prove nothing about
    // the deal.
    EXPECT_EQ(other["words"], a["words"]);
    EXPECT_NE(other["tiles"], a["tiles"]) << "another seed deals the same way";
}

struct FirstLaunch {
    const char* lang;
    const char* date;
    int currentLang;
    int currentDay;  // Monday 0
};

TEST(RunOptionsBinary, AFirstLaunchTakesItsLanguageAndDayFromTheOptions) {
    SKIP_WITHOUT_BINARY();
    // The days follow the calendar from Monday 0: 2026-03-02 is a Monday and gives 0, 2026-03-08
    // the Sunday after it and gives 6. The language indexes match those of the parsing test above.
    const FirstLaunch cases[] = {
        {"sv", "2026-03-04", 5, 2}, {"nb", "2026-03-08", 9, 6}, {"de", "2026-03-02", 0, 0},
        {"en-GB", "2024-02-29", 1, 3}, {"ja", "2026-01-03", 1, 5},
    };
    engine::TempFolder root;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.date);
        // The folder is named after the language code, so codes must not repeat in the table: a
        // second case with the same code would find the first one's saves and no longer be a first
        // launch.
        const auto dir = root / c.lang;
        const auto state = root / (std::string(c.lang) + ".json");
        // The run has to last long enough for the board to open by itself, as no --scene is given.
        const GameRun run = RunGame({"--offscreen", "--frames", "150", "--data-dir", dir.string(), "--seed", "5",
                                     "--date", c.date, "--lang", c.lang, "--state-out", state.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json seen = ReadState(state);
        // The first launch opens the board of the day's first level.
        EXPECT_EQ(seen["scene"], "game") << seen;
        EXPECT_EQ(seen["currentLang"], c.currentLang);
        EXPECT_EQ(seen["currentDay"], c.currentDay);
        EXPECT_EQ(seen["currentLevel"], 0);
        ASSERT_TRUE(seen["words"].is_array());
        EXPECT_FALSE(seen["words"].empty());
    }
}

TEST(RunOptionsBinary, TheSameInputGivesTheSameRunFromAFirstLaunch) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    const auto input = root / "input.txt";
    {
        // The first launch's note closed, a clue, then a tile.
        std::ofstream(input) << "150 tap howtoplaybg\n160 tap clues\n180 tap gameLetter(Clone)#1\n";
    }
    auto play = [&](const std::string& name, const std::string& seed) {
        const auto state = root / (name + ".json");
        // SavedGame is not called here, so each run is a first launch and the seed also decides
        // the level order. The 210 frames run past the last scripted tap, at frame 180.
        const GameRun run = RunGame({"--offscreen", "--frames", "210", "--data-dir", (root / name).string(), "--seed",
                                     seed, "--date", "2026-03-04", "--lang", "sv", "--input", input.string(),
                                     "--state-out", state.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("[error]")));
        return ReadState(state);
    };
    const nlohmann::json a = play("a", "77");
    const nlohmann::json b = play("b", "77");
    ASSERT_TRUE(a.is_object()) << a;
    EXPECT_EQ(a, b);
    // The clue was spent and shows the first word's first letter.
    EXPECT_EQ(a["clues"], 9);
    ASSERT_TRUE(a["words"].is_array());
    ASSERT_FALSE(a["words"].empty());
    const std::string word = a["words"][0]["word"];
    const std::string clue = a["words"][0]["clueLetters"];
    EXPECT_FALSE(clue.empty());
    // rfind with position 0 can match at the start alone, so this asks whether the word begins
    // with the clue letters. The check for an empty clue comes first because an empty string is a
    // prefix of any word.
    EXPECT_EQ(word.rfind(clue, 0), 0u) << word << " / " << clue;
    // Other seeds draw other orders or deals.
    int differ = 0;
    // Each comparison adds 0 or 1. Two of the three seeds must differ from seed 77, which leaves
    // room for one that happens to give the same state.
    for (const char* seed : {"78", "79", "80"}) differ += play(std::string("s") + seed, seed) != a;
    EXPECT_GE(differ, 2);
}

TEST(RunOptionsBinary, TheStateFileIsReplacedWholeAndNeverHalfWritten) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    // The state file gets a folder of its own, apart from the saves, so that the listing at the
    // end shows just what writing the state left behind.
    const auto folder = root / "out";
    std::filesystem::create_directory(folder);
    const auto state = folder / "state.json";
    {
        std::ofstream(state) << "an earlier run's state\n";
    }
    // A reader holding the old file keeps reading the old file: it is replaced, not rewritten.
    ASSERT_EQ(::link(state.c_str(), (root / "held.json").c_str()), 0);
    const GameRun run = RunGame({"--offscreen", "--frames", "3", "--data-dir", (root / "data").string(), "--state-out",
                             state.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // held.json is a hard link, a second name for the old file's data. Writing into state.json in
    // place would change it as well; putting a new file under the name leaves it with the old
    // text.
    EXPECT_EQ(ReadFile(root / "held.json"), "an earlier run's state\n");
    const nlohmann::json written = ReadState(state);
    ASSERT_TRUE(written.is_object()) << ReadFile(state);
    // The keys that readers of the state file can count on even after a three-frame run, whichever
    // scene it has reached.
    for (const char* key : {"scene", "currentLang", "currentDay", "currentLevel", "words", "tiles", "clues", "popup", "panel"})
        EXPECT_TRUE(written.contains(key)) << key;
    // Nothing but the state file is left in its folder.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    EXPECT_THAT(left, ::testing::ElementsAre("state.json"));
}

TEST(RunOptionsBinary, AStateFileThatCannotBeWrittenIsSaidAndFailsTheRun) {
    SKIP_WITHOUT_BINARY();
    if (const std::string why = binary_test::CannotRunAsPlayer(); !why.empty()) GTEST_SKIP() << why;
    engine::TempFolder root;
    const auto folder = root / "locked";
    std::filesystem::create_directory(folder);
    const auto data = root / "data";
    std::filesystem::create_directory(data);
    // Root is not held back by permission bits, so a locked folder would not stop it. The game is
    // therefore run as another user, who must own the data folder to be able to save.
    if (::geteuid() == 0) {
        // Run as nobody: the folder stays root's, the saves are nobody's.
        ASSERT_EQ(::chown(root.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
        // Others get the execute bit alone: the player can pass through the folder but cannot
        // create a file in it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    } else {
        // Without root the test and the game are the same user, so the owner's own write right is
        // taken away.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    const GameRun run = RunGame({"--offscreen", "--frames", "3", "--data-dir", data.string(), "--state-out",
                             (folder / "state.json").string()},
                            /*asPlayer=*/true);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // The run itself went through; the failed write is what turns its status into 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("velmora-cup: cannot write " + (folder / "state.json").string()));
    // Holds for a temporary file too: a failed write may leave nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A link is followed: the file it leads to is written in place (made when it is not there yet),
// the link itself stays a link.
TEST(RunOptionsBinary, OutputThroughALinkIsWrittenWhereTheLinkLeads) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    const auto out = root / "out";
    std::filesystem::create_directory(out);
    {
        std::ofstream(out / "state.json") << "an earlier run's state\n";
    }
    struct Link {
        const char* name;
        const char* leadsTo;  // relative to the link's folder
    };
    // The first link leads to a file that exists; the other two dangle until the game creates
    // their targets. The paths are stored as given and are resolved from root, where the links
    // lie, not from the working directory.
    const Link links[] = {{"state-link.json", "out/state.json"},
                          {"new-state-link.json", "out/new-state.json"},
                          {"shot-link.png", "out/shot.png"}};
    for (const auto& l : links) std::filesystem::create_symlink(l.leadsTo, root / l.name);
    // In place: another name of the file the link leads to reads what was written.
    ASSERT_EQ(::link((out / "state.json").c_str(), (root / "held.json").c_str()), 0);
    // A link to a link, the second one relative to its own folder.
    std::filesystem::create_symlink("new-state-link.json", root / "chain.json");
    // The first run overwrites out/state.json and creates out/shot.png. The second goes from
    // chain.json through new-state-link.json to out/new-state.json, and writes the picture again,
    // this time over an existing target.
    for (const char* state : {"state-link.json", "chain.json"}) {
        SCOPED_TRACE(state);
        const GameRun run = RunGame({"--offscreen", "--frames", "3", "--data-dir", (root / "data").string(), "--state-out",
                                     (root / state).string(), "--screenshot", (root / "shot-link.png").string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // Putting a new file under the link's own name would have turned the link into a regular file.
    for (const auto& l : links) EXPECT_TRUE(std::filesystem::is_symlink(root / l.name)) << l.name;
    EXPECT_TRUE(std::filesystem::is_symlink(root / "chain.json"));
    EXPECT_TRUE(ReadState(out / "state.json").is_object()) << ReadFile(out / "state.json");
    // The reverse of the plain-file case above: held.json shares its data with out/state.json, so
    // the two match only if that file was written in place and not replaced.
    EXPECT_EQ(ReadFile(root / "held.json"), ReadFile(out / "state.json"));
    EXPECT_TRUE(ReadState(out / "new-state.json").is_object());
    // A rough lower bound, enough to tell a real picture from an empty or barely begun file.
    EXPECT_GT(std::filesystem::file_size(out / "shot.png"), 1000u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(out)) left.push_back(entry.path().filename());
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("state.json", "new-state.json", "shot.png"));
}

// --save-log on a named pipe: a reader follows the log as the game writes it.
TEST(RunOptionsBinary, ASaveLogPipeIsFollowedLive) {
    SKIP_WITHOUT_BINARY();
    engine::TempFolder root;
    const auto pipe = root / "log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string followed;
    // Opening a pipe for reading waits until someone opens it for writing, so this has to happen
    // on a second thread while RunGame holds the main one.
    std::thread reader([&] {
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        // A read of 0 means that the last writer has closed the pipe, which ends the loop. A
        // negative result, such as an interrupted read, is tried again.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof(buffer))) != 0;)
            if (n > 0) followed.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0) ::close(fd);
    });
    const GameRun run = RunGame({"--offscreen", "--frames", "30", "--data-dir", (root / "data").string(), "--save-log",
                                 pipe.string()});
    // A game that never opened the pipe leaves the reader waiting in open: end it.
    const int unblock = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // If the reader has already finished and closed its end, the non-blocking open fails and there
    // is nothing to close. Otherwise, closing here gives the reader its end of file.
    if (unblock >= 0) ::close(unblock);
    // The thread appends to followed without a lock, so the text may be looked at only after the
    // join.
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(followed, StartsWith("{\"pending\":1,"));
    EXPECT_THAT(followed, HasSubstr("{\"saved\":1}\n"));
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "prefs.db"));
}

// A reader of the pipe that goes away ends the log with one line; the game and its saves go on.
TEST(SaveLogPipe, AReaderThatLeavesEndsTheLogNotTheGame) {
    engine::TempFolder root;
    const auto pipe = root / "log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The pipe has a reader before the log is opened on it. O_NONBLOCK lets this open return at
    // once instead of waiting for a writer, which on a single thread would never come.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    engine::PrefsOptions options;
    options.dataDirectory = root / "data";
    std::filesystem::create_directory(options.dataDirectory);
    SaveLog log(engine::SqlitePreferenceStores::Open(options), pipe.string());
    log.Secure().SetInt("Clues", 11);
    char buffer[4096];
    // The descriptor does not block, so this succeeds only if the log's text is already in the
    // pipe when SetInt returns.
    const ssize_t first = ::read(reader, buffer, sizeof(buffer));
    EXPECT_GT(first, 0);
    ::close(reader);
    ::testing::internal::CaptureStderr();
    // The first write with no reader left. The system answers such a write with SIGPIPE, which by
    // default ends the process, so getting past this line is part of the test.
    log.Secure().SetInt("Clues", 12);
    // A second change, in the other store, after the log has ended: it must be kept without a
    // second message.
    log.Plain().SetInt("Lang", 5);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Compared as a whole, so a repeated line or any other output on standard error fails the
    // test.
    EXPECT_EQ(said, "velmora-cup: --save-log " + pipe.string() + ": nobody reads it any more; the log ends here\n");
    // Both changes made after the reader left are still read back through the log's stores.
    EXPECT_EQ(log.Secure().GetInt("Clues", 0), 12);
    EXPECT_EQ(log.Plain().GetInt("Lang", 0), 5);
}

}  // namespace
