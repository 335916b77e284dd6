// The game binary itself, run offscreen on a data folder left in some state by an earlier run:
// what it says on standard error and which files it leaves in the folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include "EarlierSave.h"
#include "GameBinaryRun.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using binary_test::DamageOnePage;
using binary_test::EarlierSave;
using binary_test::GameStart;
using binary_test::kNobody;
using binary_test::ReadFile;
using binary_test::RunGame;
using binary_test::WriteFile;

// The mask keeps the nine permission bits and the set-id and sticky bits, so a comparison with
// 0600 also fails on a stray special bit. A path that cannot be read by stat gives 0, which no
// expected mode here equals, so a vanished file fails the check instead of passing it.
unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// Splits at each newline and drops it. A last line without a newline still counts, an empty line
// in the middle is kept as "", and an empty text gives no lines: "a\n\nb" becomes "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One row of the table tests. The rows fill it by position, so the order of the members is part of
// the table: a new member belongs at the end with a default, or every row shifts. Rows that need
// nothing special stop after files and take the defaults for env, status and fileLimit.
struct BinaryCase {
    const char* name;
    // Runs before the game, as the user who runs the tests, on an empty data folder that already
    // exists. It may also put things beside that folder through dir.parent_path(), which is the
    // game's working folder.
    std::function<void(const std::filesystem::path& dir)> make;
    // Added after the fixed arguments. Relative names in them resolve against the parent of the
    // data folder, so "data" names the data folder itself.
    std::vector<std::string> extraArgs;
    // Must not be null, since the test looks at its first character to tell whether a key file is
    // named.
    const char* keyFile;                // below the data folder; "" for none
    bool asPlayer;                      // permissions matter
    // Standard error's lines in order: how each begins, then words it holds.
    std::vector<std::vector<std::string>> lines;
    // Compared one by one with the sorted names found, so they must be listed in byte order:
    // "prefs.db", then "prefs.db.damaged-*", then "prefs.key". A pattern written twice stands for
    // two files.
    std::vector<std::string> files;     // left in the folder; a trailing * matches a name's start
    std::vector<std::pair<std::string, std::string>> env = {};  // set for the run
    // With -1 the exit status goes unchecked, except that a run ended by SIGKILL still fails.
    int status = -1;                    // the run's exit status, when not -1
    rlim_t fileLimit = 0;               // files limited to this many bytes, as on a full disk, when not 0
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when it reports the
// parameter, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.name; }

class GameBinary : public ::testing::TestWithParam<BinaryCase> {};

// The search with rfind at position 0 is a test for a prefix: "prefs.db.empty-*" accepts whatever
// follows the dash. Without the star the whole name must agree, so "prefs.db" does not accept
// "prefs.db.backup".
bool Matches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
    return name == pattern;
}

// Each row goes through the same steps: build the folder, hand it to the player if permissions
// matter, run the game once, then compare what it said and what it left. The state before the run
// is captured first where a later check compares against it.
TEST_P(GameBinary, SaysWhatHappenedAndLeavesTheFilesItSays) {
#ifndef VELMORA_GAME_BINARY
    GTEST_SKIP() << "the game binary is not built here";
#endif
    const BinaryCase& c = GetParam();
    // The initialiser runs for every row, so the first row already prepares the copy of the game
    // for nobody if one is needed. Only rows with asPlayer are skipped when that fails; the others
    // run as the current user.
    if (const std::string why = binary_test::CannotRunAsPlayer(); c.asPlayer && !why.empty()) GTEST_SKIP() << why;
    engine::TempFolder root;
    // The data folder lies one level below the temporary folder, so a row can place a device, a
    // link or a second save beside it without these counting among the files left in it.
    const auto dir = root / "data";
    std::filesystem::create_directory(dir);
    // Sets exactly 0700 whatever the umask of the test run, so each row starts from the same
    // permissions.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    c.make(dir);
    // Read before the run for the comparison at the end, which proves that the game did not
    // rewrite the named file.
    const std::string namedBefore = *c.keyFile ? ReadFile(dir / c.keyFile) : "";
    // The row's files were made by root and would belong to root. Nobody has to own them so that
    // the owner bits a row sets are the ones that apply, and so that the game may rename files in
    // its own folder. lchown changes a link itself and not its target, which may not exist.
    if (c.asPlayer && ::geteuid() == 0) {
        ASSERT_EQ(::chown(root.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    // The frame count ends a healthy run by itself. A row's own arguments come after these.
    std::vector<std::string> args{"--offscreen", "--frames", "30", "--data-dir", dir.string()};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    GameStart start;
    start.asPlayer = c.asPlayer;
    start.fileLimit = c.fileLimit;
    if (*c.keyFile) start.keyFile = (dir / c.keyFile).string();
    // The child sets these after VELMORA_KEY_FILE and the assets folder, so an entry here with one
    // of those names would win.
    start.env = c.env;
    // Names in the arguments and settings are below the test's folder.
    start.workDir = root.path();
    // Taken before the run, so that a device replaced by a regular file shows up afterwards. Links
    // are left out because the other two questions follow them; the device a link leads to is
    // still listed under its own name. The data folder is not searched.
    std::vector<std::filesystem::path> special;
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        if (!entry.is_symlink() && !entry.is_regular_file() && !entry.is_directory()) special.push_back(entry.path());
    // Returns only after the game has closed its standard error or the hang limit has passed, and
    // the child has been waited for. The folder is therefore no longer changing when it is listed
    // below.
    const binary_test::GameRun run = RunGame(args, start);
    const std::string& err = run.err;
    SCOPED_TRACE("stderr:\n" + err);
    // RunGame reports a death by signal as 128 plus its number, so a hang that it ended shows as
    // 137. The test stops here because the output and files of a killed run say nothing about the
    // row.
    ASSERT_NE(run.status, 128 + SIGKILL) << "the game hung";
    if (c.status != -1) {
        EXPECT_EQ(run.status, c.status);
    }
    // A device or pipe an option names stays what it is.
    for (const auto& path : special) EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << path;

    // What the run said: the expected lines in order, and every store notice one whole line.
    std::vector<std::string> said;
    // Keeps store and app-event notices wherever the words stand in a line, and lines that begin
    // with the program's name or with an error mark. Other output, such as a warning from
    // elsewhere, is ignored, while an unexpected error line makes the count below wrong.
    for (const auto& line : Lines(err))
        if (line.find("Preferences:") != std::string::npos || line.find("App events:") != std::string::npos ||
            line.rfind("velmora-cup", 0) == 0 ||
            line.rfind("[error]", 0) == 0)
            said.push_back(line);
    // Must be fatal, since the loop below indexes both lists by the same number. A row with no
    // lines, such as FreshFolder, demands that none of these messages appear.
    ASSERT_EQ(said.size(), c.lines.size());
    for (std::size_t i = 0; i < said.size(); ++i) {
        // The first string is anchored to the start of the line; the rest may stand anywhere in it
        // and in any order. The call to at throws for an entry without strings, so each expected
        // line needs at least its beginning.
        EXPECT_THAT(said[i], StartsWith(c.lines[i].at(0)));
        for (std::size_t w = 1; w < c.lines[i].size(); ++w) EXPECT_THAT(said[i], HasSubstr(c.lines[i][w]));
        // The filter accepts the word anywhere, so this rejects a notice that was broken in two or
        // printed behind other text.
        if (said[i].find("Preferences:") != std::string::npos)
            EXPECT_TRUE(said[i].rfind("[error] Preferences: ", 0) == 0 ||
                        said[i].rfind("[warning] Preferences: ", 0) == 0)
                << said[i];
    }

    // A row may have taken away the right to write to the folder. It is given back so that the
    // folder's contents can be removed after the test.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::vector<std::string> left;
    // The app-events file and the kept sprite sizes are not saves; only the store's files are compared.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The prefixes also cover longer names that begin with these, so such files never need to
        // be listed in a row.
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("app-events.jsonl") && !name.starts_with("sprite-sizes.txt")) left.push_back(name);
    }
    // Directory order is unspecified; sorting is what lets the rows be compared by position.
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), c.files.size()) << ::testing::PrintToString(left);
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_TRUE(Matches(c.files[i], left[i])) << left[i];
    // A save the game made is the player's only; an empty journal is never left behind.
    for (const auto& name : left) {
        // Only a regular file is measured, because file_size reports an error for a pipe, and some
        // rows put pipes where the store's files belong.
        if (name.ends_with("-wal") && std::filesystem::is_regular_file(dir / name))
            EXPECT_GT(std::filesystem::file_size(dir / name), 0u) << name;
    }
    // A named file that is not a key stays as it was.
    if (*c.keyFile) EXPECT_EQ(ReadFile(dir / c.keyFile), namedBefore);
    // Every file the game makes in its folder is readable by the player only.
    if (c.name == std::string("FreshFolder")) {
        // Without this check the loop below could pass simply because the file was never made. The
        // loop covers the app-events file too, if there is one, since it does not use the filtered
        // list.
        EXPECT_TRUE(std::filesystem::exists(dir / "sprite-sizes.txt"));
        for (const auto& entry : std::filesystem::directory_iterator(dir)) EXPECT_EQ(Mode(entry.path()), 0600u) << entry.path();
    }
}

// For rows that start from an empty data folder.
void Nothing(const std::filesystem::path&) {}

// A device beside the data folder (a pipe where devices cannot be made), named "device".
void Device(const std::filesystem::path& dir) {
    // Making a device needs root and may be refused even then, so a pipe takes its place. Either
    // one is neither a regular file nor a folder, which is what the rows using it rely on, and
    // their expected message fits both.
    const auto path = dir.parent_path() / "device";
    if (::geteuid() != 0 || ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    }
}

// The game's assets beside the data folder, as "assets", without the first scene.
void AssetsWithoutFirstScene(const std::filesystem::path& dir) {
    // The row that uses this sets VELMORA_ASSETS_DIR to the relative name "assets". It resolves
    // against the working folder, and so the expected message holds the short path
    // assets/Scenes/start.json.
    const auto assets = dir.parent_path() / "assets";
    std::filesystem::copy(VELMORA_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "Scenes" / "start.json");
}

// Each name becomes part of a test name, so it must be unique within the suite and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, GameBinary,
    ::testing::Values(
        BinaryCase{"FreshFolder", Nothing, {}, "", false, {}, {"prefs.db", "prefs.key"}},
        BinaryCase{"UnreadableSave",
                   [](const auto& dir) {
                       // The save has to exist before its permissions are taken away. The row sets
                       // asPlayer because root reads a file whatever its mode, and the failure
                       // would not occur.
                       EarlierSave(dir);
                       std::filesystem::permissions(dir / "prefs.db", std::filesystem::perms::none);
                   },
                   {},
                   "",
                   true,
                   {{"[error] Preferences: the saved file ", "could not be read (Permission denied)",
                     "kept whole as", "give it its old name prefs.db; this replaces the fresh save"}},
                   {"prefs.db", "prefs.db.unreadable-*", "prefs.key"}},
        BinaryCase{"UnreadableKeyFile",
                   [](const auto& dir) {
                       // The save itself stays readable here, yet it is expected under a new name
                       // as well, since it cannot be used without its key. One line is expected
                       // for the whole event, not one for each file set aside.
                       EarlierSave(dir);
                       std::filesystem::permissions(dir / "prefs.key", std::filesystem::perms::none);
                   },
                   {},
                   "",
                   true,
                   {{"[error] Preferences: the key file ", "could not be read (Permission denied)",
                     "kept whole as", "give it its old name prefs.key."}},
                   {"prefs.db", "prefs.db.keyless-*", "prefs.key", "prefs.key.other-*", "prefs.key.unreadable-*"}},
        BinaryCase{"NamedKeyFileThatIsNotAKey",
                   [](const auto& dir) { WriteFile(dir / "notes.txt", "my shopping list\n"); },
                   {},
                   "notes.txt",
                   false,
                   {{"[error] Preferences: the named key file ", "is not a key file of this game",
                     "it is left untouched", "lasts only until the game closes"}},
                   {"notes.txt", "prefs.db"}},
        BinaryCase{"EmptySaveBesideItsKey",
                   [](const auto& dir) {
                       // An emptied file differs from a missing one: FreshFolder expects silence,
                       // while here the key is still in place and the run must report the loss.
                       EarlierSave(dir);
                       std::filesystem::resize_file(dir / "prefs.db", 0);
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "is empty although progress was saved before",
                     "it was kept as"}},
                   {"prefs.db", "prefs.db.empty-*", "prefs.key"}},
        BinaryCase{"DamagedSave",
                   [](const auto& dir) {
                       // EarlierSave has released its stores by the time it returns, so the page
                       // is damaged in a file that this process no longer holds open. Exactly one
                       // page is hit, which is the count in the expected line.
                       EarlierSave(dir);
                       DamageOnePage(dir / "prefs.db");
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "is damaged (1 damaged page)",
                     "carried into a fresh save"}},
                   {"prefs.db", "prefs.db.damaged-*", "prefs.key"}},
        BinaryCase{"DamagedSaveInReadOnlyFolder",
                   [](const auto& dir) {
                       // The folder is closed last, because the two steps before it write there.
                       // Renaming a file needs the right to write to its folder, not to the file,
                       // so this is what stops the save from being moved aside. The app-events
                       // file cannot be created for the same reason, hence the second line.
                       EarlierSave(dir);
                       DamageOnePage(dir / "prefs.db");
                       std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
                   },
                   {},
                   "",
                   true,
                   {{"[error] Preferences: the saved file ", "is damaged (1 damaged page)",
                     "could not be moved aside (Permission denied)", "it is left as it is"},
                    {"[warning] App events: ", "could not be opened: Permission denied"}},
                   {"prefs.db", "prefs.key"}},
        BinaryCase{"DamagedSaveOnAFullDisk",
                   [](const auto& dir) {
                       // The limit of 1 byte at the end of this row is set in the child only, so
                       // the earlier save is written in full. SIGXFSZ is ignored there, so a write
                       // past the limit fails with an error and does not end the game. The empty
                       // env and the -1 are spelled out just to reach that last member.
                       EarlierSave(dir);
                       DamageOnePage(dir / "prefs.db");
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "is damaged (1 damaged page)",
                     "could not be moved aside (a fresh save cannot be written beside it", "it is left as it is"},
                    {"[warning] App events: ", "could not be written"}},
                   {"prefs.db", "prefs.key"},
                   {},
                   -1,
                   1},
        BinaryCase{"PipeAsSave",
                   [](const auto& dir) {
                       // Opening a pipe for reading waits until someone opens it for writing, and
                       // nobody does here. A game that opened it like a file would hang until
                       // RunGame killed it. The save is removed first because mkfifo fails on a
                       // name that exists.
                       EarlierSave(dir);
                       std::filesystem::remove(dir / "prefs.db");
                       ASSERT_EQ(::mkfifo((dir / "prefs.db").c_str(), 0600), 0);
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "prefs.db is not a regular file", "It was kept as",
                     "starts with fresh settings and progress"}},
                   {"prefs.db", "prefs.db.damaged-*", "prefs.key"}},
        BinaryCase{"PipeAsJournal",
                   [](const auto& dir) {
                       // The save is good and only its journal is a pipe. The pattern for damaged
                       // files stands twice because two names with that beginning are expected.
                       EarlierSave(dir);
                       ASSERT_EQ(::mkfifo((dir / "prefs.db-wal").c_str(), 0600), 0);
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "prefs.db-wal that is not a regular file",
                     "carried into a fresh save"}},
                   {"prefs.db", "prefs.db.damaged-*", "prefs.db.damaged-*", "prefs.key"}},
        BinaryCase{"PipeAsAppEvents",
                   [](const auto& dir) {
                       // The store is untouched, so only the warning is expected. The pipe is
                       // missing from the list of files because the test leaves out names that
                       // begin with app-events.jsonl.
                       EarlierSave(dir);
                       ASSERT_EQ(::mkfifo((dir / "app-events.jsonl").c_str(), 0600), 0);
                   },
                   {},
                   "",
                   false,
                   {{"[warning] App events: ", "app-events.jsonl could not be opened: it is not a regular file",
                     "the game goes on without it"}},
                   {"prefs.db", "prefs.key"}},
        BinaryCase{"DanglingSaveLink",
                   [](const auto& dir) { std::filesystem::create_symlink("elsewhere.db", dir / "prefs.db"); },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: the saved file ", "is a link to elsewhere.db, which does not exist",
                     "the link is left as it is", "last only until the game closes"}},
                   {"prefs.db"}},
        BinaryCase{"JournalOfAnotherFolder",
                   [](const auto& dir) {
                       // The second save has a key file of its own, so what it sealed does not
                       // open with the key in this folder. EarlierSave seals one value, Clues, and
                       // that is the 1 in the expected line.
                       EarlierSave(dir);
                       // A killed run of another data folder left its journal, which is put beside this save.
                       const auto other = dir.parent_path() / "other";
                       std::filesystem::create_directory(other);
                       EarlierSave(other);
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open((other / "prefs.db").c_str(), &db), SQLITE_OK);
                       // SQLite normally copies the journal into the database and deletes it when
                       // the last connection closes. This switch leaves the journal behind, as a
                       // killed run would.
                       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                       // Puts the same rows back, so the sealed bytes stay as they were but their
                       // pages are written again and land in the journal. The temporary table
                       // lives in a separate database and adds nothing to it.
                       EXPECT_EQ(sqlite3_exec(db, "CREATE TEMP TABLE kept AS SELECT * FROM secure; DELETE FROM secure;"
                                                  "INSERT INTO secure SELECT * FROM kept;",
                                              nullptr, nullptr, nullptr),
                                 SQLITE_OK);
                       sqlite3_close(db);
                       // Copied only after the close, when the journal is complete, and placed
                       // beside a save it does not belong to.
                       std::filesystem::copy_file(other / "prefs.db-wal", dir / "prefs.db-wal");
                   },
                   {},
                   "",
                   false,
                   {{"[error] Preferences: 1 encrypted value in ", "does not open with the key file",
                     "reads as absent", "as this start found them are kept in ", "prefs.db.backup."}},
                   {"prefs.db", "prefs.db.backup", "prefs.key"}},
        BinaryCase{"OriginalKeyFileBack",
                   [](const auto& dir) {
                       EarlierSave(dir);
                       // Each call opens the store anew, as a separate start of the game would,
                       // and makes the caller the owner.
                       auto open = [&] {
                           engine::PrefsOptions options;
                           options.dataDirectory = dir;
                           return engine::SqlitePreferenceStores::Open(options);
                       };
                       // The temporary owner dies at the end of this statement, so the store is
                       // closed before the key is read and removed below.
                       open()->Secure().SetInt("DayLevelUnlocked10", 3);
                       const std::string original = ReadFile(dir / "prefs.key");
                       std::filesystem::remove(dir / "prefs.key");
                       {
                           // Monday's levels 3 and 4 played without the key.
                           auto stores = open();
                           // With the key file gone, this opening works under another key. The
                           // inner block closes the store before the original key is put back, so
                           // the two never meet in an open store.
                           stores->Secure().DeleteKey("CurrentWords103");
                           // The same entry held 3 under the original key, so the save now has a
                           // value from each key for it.
                           stores->Secure().SetInt("DayLevelUnlocked10", 5);
                       }
                       WriteFile(dir / "prefs.key", original);
                       // Gives the restored key the owner's read and write bits only, whatever
                       // mode the write left.
                       std::filesystem::permissions(dir / "prefs.key", std::filesystem::perms::owner_read |
                                                                           std::filesystem::perms::owner_write);
                   },
                   {},
                   "",
                   false,
                   {{"[warning] Preferences: the key file ", "is not the one that saved last",
                     "sealed again under this one", "what was saved with either key reads back"}},
                   {"prefs.db", "prefs.db.keyless-*", "prefs.key", "prefs.key.other-*", "prefs.key.other-*"}},
        BinaryCase{"BadOption", Nothing, {"--no-such-option"}, "", false, {{"velmora-cup: "}}, {}},
        BinaryCase{"StateFileIsADevice", Device, {"--state-out", "device"}, "", false,
                   {{"velmora-cup: option --state-out names a device or other special file, not a file: \"device\""}},
                   {}, {}, 2},
        BinaryCase{"StateFileLinksToADevice",
                   [](const auto& dir) {
                       // The link's target is a relative name and is resolved from the folder that
                       // holds the link, where Device has just put its file. The game must
                       // therefore look through the link to refuse it.
                       Device(dir);
                       std::filesystem::create_symlink("device", dir.parent_path() / "link");
                   },
                   {"--state-out", "link"}, "", false,
                   {{"velmora-cup: option --state-out names a device or other special file, not a file: \"link\""}},
                   {}, {}, 2},
        BinaryCase{"ScreenshotIsADevice", Device, {"--screenshot", "device"}, "", false,
                   {{"velmora-cup: option --screenshot names a device or other special file, not a file: \"device\""}},
                   {}, {}, 2},
        BinaryCase{"ScreenshotIsAFolder", Nothing, {"--screenshot", "data"}, "", false,
                   {{"velmora-cup: option --screenshot names a folder, not a file: \"data\""}}, {}, {}, 2},
        BinaryCase{"InputThatNeverEnds", Nothing, {"--input", "/dev/zero"}, "", false,
                   {{"velmora-cup: option --input /dev/zero: line 1: longer than 65536 bytes"}}, {}, {}, 2},
        BinaryCase{"MissingFirstScene", AssetsWithoutFirstScene, {}, "", false,
                   {{"velmora-cup: the first scene \"start\" is missing: no file assets/Scenes/start.json"}},
                   {"prefs.db", "prefs.key"}, {{"VELMORA_ASSETS_DIR", "assets"}}, 2},
        BinaryCase{"ScreenshotThatCannotBeWritten",
                   Nothing,
                   {"--screenshot", "/nonexistent-folder/shot.png"},
                   "",
                   false,
                   {{"velmora-cup: cannot write /nonexistent-folder/shot.png"}},
                   {"prefs.db", "prefs.key"}},
        BinaryCase{"MissingFont", Nothing, {"--font", "/nonexistent-font.ttf"}, "", false,
                   {{"velmora-cup: font file not found"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A setting of the wrong form is said in one line, before anything else and even with --help,
// and its default is kept.
BinaryCase RefusedSetting(const char* variable, const char* value, const char* kept) {
    // The variable serves as the test's name and as the setting given to the run. The text in kept
    // has to repeat the game's own default exactly, since it is matched as part of the line. With
    // --help no save is made, so the list of files is empty. The row stores the bare pointer of
    // the name, so callers pass string literals.
    return BinaryCase{variable, Nothing, {"--help"}, "", false,
                      {{std::string("[error] Setting ") + variable + " is not valid; keeping \"" + kept + "\""}},
                      {}, {{variable, value}}};
}

// Runs the same test body under a second prefix. The last row leaves out --help: the game must go
// on after six refused settings and still make its save. Its six lines fix the order in which the
// refusals are reported.
INSTANTIATE_TEST_SUITE_P(
    Settings, GameBinary,
    ::testing::Values(RefusedSetting("VELMORA_IOS_APP_ID", "12a", "1000000001"),
                      RefusedSetting("VELMORA_ANDROID_APP_ID", "com..game", "com.velmoracup.game"),
                      RefusedSetting("VELMORA_IOS_APP_ID_VELMORA", "12a", "1000000002"),
                      RefusedSetting("VELMORA_ANDROID_APP_ID_VELMORA", "1com.velmora", "com.velmoracup.velmora"),
                      RefusedSetting("VELMORA_SUPPORT_MAIL", "mail me", "support@velmora-cup.example"),
                      RefusedSetting("VELMORA_PRIVACY_URL", "http://x", "https://velmora-cup.example/privacy"),
                      BinaryCase{"EverySettingRefusedInARun",
                                 Nothing,
                                 {},
                                 "",
                                 false,
                                 {{"[error] Setting VELMORA_IOS_APP_ID is not valid"},
                                  {"[error] Setting VELMORA_ANDROID_APP_ID is not valid"},
                                  {"[error] Setting VELMORA_IOS_APP_ID_VELMORA is not valid"},
                                  {"[error] Setting VELMORA_ANDROID_APP_ID_VELMORA is not valid"},
                                  {"[error] Setting VELMORA_SUPPORT_MAIL is not valid"},
                                  {"[error] Setting VELMORA_PRIVACY_URL is not valid"}},
                                 {"prefs.db", "prefs.key"},
                                 {{"VELMORA_IOS_APP_ID", "0x10"},
                                  {"VELMORA_ANDROID_APP_ID", "game"},
                                  {"VELMORA_IOS_APP_ID_VELMORA", "123456789012345678901"},
                                  {"VELMORA_ANDROID_APP_ID_VELMORA", "com.velmora-cup.game"},
                                  {"VELMORA_SUPPORT_MAIL", "a@b"},
                                  {"VELMORA_PRIVACY_URL", "https://x/\"quoted\""}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
