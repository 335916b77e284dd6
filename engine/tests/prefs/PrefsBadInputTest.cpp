// Damaged, foreign or unusable files: the store opens, says so once, keeps what it can and never crashes.

#include "PrefsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/PrefsCipher.h"
#include "engine/prefs/PrefsKeyFile.h"
#include "engine/tests/support/FileSizeLimit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace prefs_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// Has no zero in it, so a lost element, which reads as 0, cannot pass for a real one.
const std::vector<int> kOrder = {5, 7, 9, 11};

// A store with one value of each kind, closed again.
void Populate(const std::filesystem::path& dir) {
    auto stores = OpenStores(dir);
    stores->Plain().SetInt("Lang", 3);
    stores->Plain().SetString("AppVersion", "1.0.0");
    engine::PlainIntArray::Write(*stores, "OrderDay0", kOrder);
    // These three are the only encrypted entries. Tests below expect notices that count them, such
    // as "3 encrypted values", so another Secure() write here changes those numbers.
    stores->Secure().SetInt("Clues", 42);
    stores->Secure().SetString("lastColor", "amber");
    stores->Secure().SetIntArray("CurrentWords1012", {50, 3, 0});
    // Enough rows that the file spans many pages.
    engine::PrefsTransaction scope(*stores);
    // The values alone take 400 * 100 = 40,000 bytes, close to ten pages of 4096. The transaction
    // was declared after the stores, so it is destroyed first and the rows are committed while the
    // stores are still open.
    for (int i = 0; i < 400; ++i) stores->Plain().SetString("filler" + std::to_string(i), std::string(100, 'f'));
}

// The numbers mirror Populate and must change together with it. Plain entries are checked apart
// from the encrypted ones because losing the key file costs only the latter.
void ExpectKept(engine::SqlitePreferenceStores& stores) {
    EXPECT_EQ(stores.Plain().GetInt("Lang"), 3);
    EXPECT_EQ(stores.Plain().GetString("AppVersion", ""), "1.0.0");
    EXPECT_THAT(engine::PlainIntArray::Read(stores.Plain(), "OrderDay0"), ::testing::ElementsAreArray(kOrder));
}

void ExpectSecureKept(engine::SqlitePreferenceStores& stores) {
    // The default of 10 differs from the saved 42, so an entry that fell back to its default
    // cannot pass as kept. The same holds for 99 in the array check.
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 42);
    EXPECT_EQ(stores.Secure().GetString("lastColor"), "amber");
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 3, 0));
}

void ExpectSecureAbsent(engine::SqlitePreferenceStores& stores) {
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 10);
    EXPECT_FALSE(stores.Secure().HasKey("Clues"));
    EXPECT_EQ(stores.Secure().GetString("lastColor"), "");
    // An absent array reads as the default size filled with the default value: size 1 and value 99
    // give {99}.
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(99));
}

// After a salvage: each value is back exactly or absent, and an array is never back with holes.
// Returns how many came back.
int ExpectWholeOrAbsent(engine::SqlitePreferenceStores& stores) {
    int back = 0;
    // An absent value passes and is not counted; a value that is present has to match exactly. The
    // result is therefore between 0 and 6, and the caller decides how many it needs.
    auto check = [&](bool present, bool exact, const char* what) {
        EXPECT_TRUE(!present || exact) << what << " came back changed";
        back += present ? 1 : 0;
    };
    check(stores.Plain().HasKey("Lang"), stores.Plain().GetInt("Lang") == 3, "Lang");
    check(stores.Plain().HasKey("AppVersion"), stores.Plain().GetString("AppVersion", "") == "1.0.0", "AppVersion");
    const auto order = engine::PlainIntArray::Read(stores.Plain(), "OrderDay0");
    // An array has no single entry to ask for, so a non-empty read counts as present. If only
    // position 1 were lost, the read would give {5, 0, 9, 11}, which differs from kOrder and
    // fails.
    check(!order.empty(), order == kOrder, "OrderDay0");
    check(stores.Secure().HasKey("Clues"), stores.Secure().GetInt("Clues", 10) == 42, "Clues");
    check(stores.Secure().HasKey("lastColor"), stores.Secure().GetString("lastColor") == "amber", "lastColor");
    check(stores.Secure().HasKey("CurrentWords1012"),
          stores.Secure().GetIntArray("CurrentWords1012", 1, 99) == std::vector<int>{50, 3, 0}, "CurrentWords1012");
    return back;
}

// Absence is checked with HasKey and with the defaults, as a key that exists with a default-like
// value would not be a fresh store.
void ExpectFresh(engine::SqlitePreferenceStores& stores) {
    EXPECT_FALSE(stores.Plain().HasKey("Lang"));
    EXPECT_EQ(stores.Plain().GetString("AppVersion", ""), "");
    EXPECT_THAT(engine::PlainIntArray::Read(stores.Plain(), "OrderDay0"), IsEmpty());
    ExpectSecureAbsent(stores);
}

// ---- the database file ----

struct DamageCase {
    const char* name;
    // Runs after Populate has closed its stores, so it can rewrite, replace or delete the file
    // freely.
    std::function<void(const std::filesystem::path& db)> damage;
    bool keepsBytes;  // the aside holds the damaged file's exact bytes
    bool carries;     // readable values of the damaged file come back in the fresh one
};

// ctest lists the case by its name, not by its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedDatabase : public ::testing::TestWithParam<DamageCase> {};

// Each case damages a closed save, opens it, and looks at three things in turn: the single notice
// with what was carried over, the files set aside, and a second opening that must be quiet. The
// values 8 and 5 written in between differ from Populate's 3 and 42, so the last step cannot be
// satisfied by carried data.
TEST_P(DamagedDatabase, IsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    Populate(dir.path());
    const auto db = dir / "prefs.db";
    GetParam().damage(db);
    // The bytes are taken before the stores open, because opening moves the file. The Folder case
    // has no bytes to read and leaves this empty; its keepsBytes is false, so the empty string is
    // not compared.
    const std::string damagedBytes = std::filesystem::is_regular_file(db) ? ReadFile(db) : "";

    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr(db.string()));
        EXPECT_THAT(stores->Notices()[0], ::testing::Not(HasSubstr("\n")));
        // The damage is reported both ways: one notice for the player and one error in the log.
        EXPECT_EQ(sink.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(stores->Persistent());
        if (GetParam().carries) {
            // At least one value has to come back, or a salvage that carried nothing would pass as
            // whole-or-absent.
            EXPECT_GT(ExpectWholeOrAbsent(*stores), 0);
            EXPECT_THAT(stores->Notices()[0], HasSubstr("carried into a fresh save"));
        } else {
            ExpectFresh(*stores);
        }
        stores->Plain().SetInt("Lang", 8);
        stores->Secure().SetInt("Clues", 5);
    }
    std::vector<std::filesystem::path> asides;
    // A journal and its shared-memory file may be set aside under the same prefix. They belong to
    // the one damaged database and are left out of the count.
    for (const auto& p : FilesStartingWith(dir.path(), "prefs.db.damaged-"))
        if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) asides.push_back(p);
    ASSERT_THAT(asides, SizeIs(1));
    // Checks every journal left in the folder after closing, whether beside the fresh save or
    // beside the one set aside: an empty one should not be left behind.
    for (const auto& p : FilesStartingWith(dir.path(), "prefs.db"))
        if (p.string().ends_with("-wal")) EXPECT_GT(std::filesystem::file_size(p), 0u) << p;
    if (GetParam().keepsBytes) {
        // Compared inside EXPECT_TRUE so that a failure prints the message and not the binary
        // content of both files.
        EXPECT_TRUE(ReadFile(asides[0]) == damagedBytes) << "the aside differs from the damaged file";
    }
    // The fresh store is a store like any other: it reopens quietly and keeps what was written.
    auto again = OpenStores(dir.path());
    EXPECT_THAT(again->Notices(), IsEmpty());
    EXPECT_EQ(again->Plain().GetInt("Lang"), 8);
    EXPECT_EQ(again->Secure().GetInt("Clues", 10), 5);
}

void Truncate(const std::filesystem::path& db, double fraction) {
    // The product is a floating-point number and is cut down to whole bytes; a fraction of 0.5 on
    // 40,961 bytes gives 20,480.
    std::filesystem::resize_file(db, static_cast<std::uintmax_t>(std::filesystem::file_size(db) * fraction));
}

void Overwrite(const std::filesystem::path& db, std::size_t offset, const std::string& bytes) {
    std::string content = ReadFile(db);
    // Replaces as many bytes as it writes, so the file keeps its size as long as the range lies
    // inside it. An offset past the end throws.
    content.replace(offset, bytes.size(), bytes);
    WriteFile(db, content);
}

// Values are carried only where the file can still be recognised as a save. A cut at 60 bytes
// falls inside SQLite's 100-byte header, and an overwritten header hides the rest of the file.
// PagesOverwritten starts at 4096 + 8 = 4104 and ends before 7104, so the first page survives and
// other pages can still be read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedDatabase,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const auto& db) {
                       std::string text;
                       // 300 lines of 30 bytes make 9000 bytes, so the file is refused for its
                       // content and not for being shorter than a page.
                       for (int i = 0; i < 300; ++i) text += "this is not a database at all\n";
                       WriteFile(db, text);
                   },
                   true, false},
        DamageCase{"TruncatedToHalf", [](const auto& db) { Truncate(db, 0.5); }, true, true},
        DamageCase{"TruncatedInsideHeader", [](const auto& db) { std::filesystem::resize_file(db, 60); }, true, false},
        DamageCase{"PagesOverwritten",
                   [](const auto& db) { Overwrite(db, 4096 + 8, std::string(3000, '\x5a')); }, true, true},
        DamageCase{"HeaderOverwritten", [](const auto& db) { Overwrite(db, 0, std::string(16, 'X')); }, true, false},
        DamageCase{"Folder",
                   [](const auto& db) {
                       std::filesystem::remove(db);
                       std::filesystem::create_directory(db);
                       // A file inside keeps the folder from being removed as an empty one; it has
                       // to be moved aside as it is.
                       WriteFile(db / "inside", "x");
                   },
                   false, false},
        DamageCase{"ForeignDatabase",
                   [](const auto& db) {
                       std::filesystem::remove(db);
                       // The save was just removed, so the database has to be opened with the flag
                       // that creates it.
                       RawDb raw(db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                       raw.Exec("CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO photos "
                                "VALUES(1, 'cat');");
                   },
                   true, false},
        DamageCase{"NewerVersion",
                   [](const auto& db) {
                       RawDb raw(db);
                       // Leaving WAL mode first puts everything into the main file, so the version
                       // is in prefs.db itself and the bytes read afterwards are the complete
                       // database.
                       raw.Exec("PRAGMA journal_mode=DELETE; PRAGMA user_version=99;");
                   },
                   true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read is told apart from a damaged one by its wording and by its own
// prefix. Being unreadable is no reason to run without saving: the fresh store must still be
// persistent.
void ExpectUnreadableFileKeptAside(const std::filesystem::path& dir) {
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    auto stores = OpenStores(dir);
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("could not be read"));
    EXPECT_THAT(stores->Notices()[0], ::testing::Not(HasSubstr("damaged")));
    EXPECT_THAT(FilesStartingWith(dir, "prefs.db.unreadable-"), SizeIs(1));
    EXPECT_TRUE(stores->Persistent());
    ExpectFresh(*stores);
}

TEST(DamagedDatabaseFile, UnreadableFileIsKeptAside) {
    TempDir dir;
    Populate(dir.path());
    // Mode bits do not stop root from reading, so the opening itself goes through AsPlayer.
    std::filesystem::permissions(dir / "prefs.db", std::filesystem::perms::none);
    AsPlayer({dir.path()}, [&] { ExpectUnreadableFileKeptAside(dir.path()); });
}

// The damaged file's journal goes aside with it, so nothing of it is replayed into the fresh store.
TEST(DamagedDatabaseFile, JournalGoesAsideWithTheFile) {
    TempDir dir;
    Populate(dir.path());
    {
        // Leave committed pages in the journal, as a run that was killed does.
        RawDb raw(dir / "prefs.db");
        raw.Exec("PRAGMA journal_mode=WAL");
        // SQLite normally copies the journal into the database and deletes it when the last
        // connection closes. With this setting the journal stays on disk, and the 'late' row with
        // it.
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        raw.Exec("INSERT INTO plain VALUES('late', 1)");
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.db-wal"));
    // Read before the header is overwritten and the stores open, to compare later with the journal
    // that was set aside.
    const std::string wal = ReadFile(dir / "prefs.db-wal");
    Overwrite(dir / "prefs.db", 0, std::string(16, 'X'));
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    auto stores = OpenStores(dir.path());
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    // A fresh prefs.db beside the old prefs.db-wal could take in its pages. The row that was
    // committed only to the journal would give that away.
    EXPECT_FALSE(stores->Plain().HasKey("late"));
    bool walAside = false;
    // The bytes are compared as well as the name, so a journal that was emptied before it was
    // moved does not count.
    for (const auto& p : FilesStartingWith(dir.path(), "prefs.db.damaged-"))
        walAside |= p.string().ends_with("-wal") && ReadFile(p) == wal;
    EXPECT_TRUE(walAside);
}

// SQLite treats a file of zero bytes as a new database. There is no key file or journal here to
// hint at earlier progress, so no notice is given; the EmptySave cases further down cover the
// others.
TEST(DamagedDatabaseFile, EmptyFileIsAFreshStore) {
    TempDir dir;
    WriteFile(dir / "prefs.db", "");
    auto stores = OpenStores(dir.path());
    EXPECT_THAT(stores->Notices(), IsEmpty());
    stores->Plain().SetInt("Lang", 1);
    stores.reset();
    EXPECT_EQ(OpenStores(dir.path())->Plain().GetInt("Lang"), 1);
}

TEST(DamagedDatabaseFile, SecondCopyOfTheGameRunsInMemory) {
    TempDir dir;
    Populate(dir.path());
    // Stays open through the second opening, which is what makes the second copy fall back to
    // memory.
    auto first = OpenStores(dir.path());
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto second = OpenStores(dir.path());
        ASSERT_THAT(second->Notices(), SizeIs(1));
        EXPECT_THAT(second->Notices()[0], HasSubstr("another running copy"));
        EXPECT_FALSE(second->Persistent());
        second->Plain().SetInt("Lang", 9);
        EXPECT_EQ(second->Plain().GetInt("Lang"), 9);
    }
    // The dot at the end of the prefix matters: the live prefs.db-wal of the first copy does not
    // match, while anything set aside would.
    EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.db."), IsEmpty());
    // The second copy wrote 9 to Lang; the first still sees 3, so nothing of the memory-only store
    // reached the file.
    ExpectKept(*first);
    ExpectSecureKept(*first);
    first->Plain().SetInt("Lang", 4);
    // Closed before the next opening, which would otherwise be a second copy itself and read from
    // memory.
    first.reset();
    EXPECT_EQ(OpenStores(dir.path())->Plain().GetInt("Lang"), 4);
}

// ---- the key file ----

// A populated store whose key file's bytes are kept, to be put back after a test takes the key away.
class KeptKey : public ::testing::Test {
protected:
    KeptKey() {
        Populate(dir.path());
        // Read after Populate, since the key file is created by the first opening of the stores.
        originalKey = ReadFile(keyPath);
    }
    // The original key file back under its name, readable by the user only.
    void PutKeyBack() const {
        // remove_all and not remove, because a test may have put a non-empty folder there, and the
        // run without the key may have written a new key under this name.
        std::filesystem::remove_all(keyPath);
        WriteFile(keyPath, originalKey);
        // Any looser mode would be tightened at the next opening with a warning in the log, which
        // would upset the tests that expect none.
        std::filesystem::permissions(keyPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    TempDir dir;
    // Built from dir, so dir must stay declared above it.
    const std::filesystem::path keyPath = dir / "prefs.key";
    std::string originalKey;
};

void FlipKeyByte(const std::filesystem::path& key) {
    std::string bytes = ReadFile(key);
    // One bit changes and the length stays the same, so the damage can be found only from the
    // content. The result is handled as a file that is no key, not as a different key.
    bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
    WriteFile(key, bytes);
}

void WriteAnotherKey(const std::filesystem::path& key) {
    std::string error;
    // A complete and valid key file with a new random secret: it loads without complaint, yet
    // opens none of the values saved before.
    ASSERT_TRUE(engine::PrefsKeyFile::Write(key, engine::PrefsCipher::RandomSecret(), error));
}

struct KeyCase {
    const char* name;
    std::function<void(const std::filesystem::path& key)> damage;
    // keyless- is used where no key could be loaded, otherkey- where a valid key was loaded that
    // is not the one the values were saved with.
    const char* copyPrefix;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// KeptKey is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class DamagedKeyFile : public KeptKey, public ::testing::WithParamInterface<KeyCase> {};

// Follows the loss of a key through three openings. The first tells of it once, keeps the plain
// entries and goes on under a new key. The second is quiet and reads what the new key saved. The
// third puts the copy of the database together with the original key in another folder and gets
// every value back.
TEST_P(DamagedKeyFile, KeepsPlainEntriesAndACopyThatTheKeyRecovers) {
    GetParam().damage(keyPath);

    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr(keyPath.string()));
        EXPECT_EQ(sink.Count(engine::LogLevel::Error), 1u);
        // Plain entries are not encrypted, so they survive whatever happens to the key.
        ExpectKept(*stores);
        ExpectSecureAbsent(*stores);
        // The store goes on with a new key.
        EXPECT_TRUE(stores->SecurePersistent());
        stores->Secure().SetInt("GameRated", 1);
    }
    // Exactly one copy of the database is made. It has to be taken before the new key's values go
    // in, or at least to keep the old ones readable, as the recovery below shows.
    const auto copies = FilesStartingWith(dir.path(), GetParam().copyPrefix);
    ASSERT_THAT(copies, SizeIs(1));
    {
        auto stores = OpenStores(dir.path());
        EXPECT_THAT(stores->Notices(), IsEmpty());
        EXPECT_EQ(stores->Secure().GetInt("GameRated", 0), 1);
        ExpectKept(*stores);
    }

    // The copy with the original key file gives everything back.
    TempDir restored;
    // Only the database file is copied, with no journal, so the copy has to be complete in itself.
    std::filesystem::copy_file(copies[0], restored / "prefs.db");
    WriteFile(restored / "prefs.key", originalKey);
    auto recovered = OpenStores(restored.path());
    EXPECT_THAT(recovered->Notices(), IsEmpty());
    ExpectKept(*recovered);
    ExpectSecureKept(*recovered);
}

// Putting the original key file back in place recovers the entries in the live file too.
TEST_P(DamagedKeyFile, RestoringTheKeyInPlaceRecovers) {
    GetParam().damage(keyPath);
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // The temporary stores are destroyed at the end of this statement, so the file is closed
    // before the key is exchanged.
    OpenStores(dir.path())->Secure().SetInt("GameRated", 1);
    PutKeyBack();
    auto stores = OpenStores(dir.path());
    // The key differs from the last one used, but what either key saved reads back.
    EXPECT_THAT(stores->Notices(), IsEmpty());
    // A key change that costs nothing is written to the log and not shown to the player as a
    // notice.
    EXPECT_TRUE(sink.Contains("what was saved with either key reads back"));
    ExpectKept(*stores);
    ExpectSecureKept(*stores);
    // This value was sealed with the new key and reads back although the original key is in place
    // again.
    EXPECT_EQ(stores->Secure().GetInt("GameRated", 0), 1);
}

// Truncated and Empty change the size, FlippedByte only the content, and Folder makes the path
// unusable as a file. All of these, like a missing file, leave no key to load. OtherKey is the one
// case with a valid file, and so the one with a different prefix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedKeyFile,
    ::testing::Values(
        KeyCase{"Missing", [](const auto& key) { std::filesystem::remove(key); }, "prefs.db.keyless-"},
        KeyCase{"Truncated", [](const auto& key) { std::filesystem::resize_file(key, 20); }, "prefs.db.keyless-"},
        KeyCase{"Empty", [](const auto& key) { std::filesystem::resize_file(key, 0); }, "prefs.db.keyless-"},
        KeyCase{"FlippedByte", FlipKeyByte, "prefs.db.keyless-"},
        KeyCase{"Folder",
                [](const auto& key) {
                    std::filesystem::remove(key);
                    std::filesystem::create_directory(key);
                },
                "prefs.db.keyless-"},
        KeyCase{"OtherKey", WriteAnotherKey, "prefs.db.otherkey-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The key file can live outside the data folder. The test checks that nothing is created under the
// default name meanwhile, and that opening without the setting does not find the values.
TEST(KeyFileSetting, NamedKeyFileIsUsedAndCreated) {
    TempDir dir;
    TempDir keys;
    // Its folder is made too, readable by the user only.
    const auto keyPath = keys / "velmora" / "my.key";
    {
        auto stores = OpenStores(dir.path(), keyPath);
        EXPECT_THAT(stores->Notices(), IsEmpty());
        EXPECT_EQ(stores->KeyFilePath(), keyPath);
        stores->Secure().SetInt("Clues", 33);
    }
    EXPECT_TRUE(std::filesystem::exists(keyPath));
    // The mask leaves the nine permission bits and drops set-group-id and similar bits, which a
    // folder may inherit from its parent.
    EXPECT_EQ(std::filesystem::status(keyPath.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.key"));
    EXPECT_EQ(OpenStores(dir.path(), keyPath)->Secure().GetInt("Clues", 10), 33);
    // The default key file is another key: the entries do not open with it.
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // This opening uses prefs.key in the data folder, which holds another secret, so Clues falls
    // back to 10 and not the saved 33.
    EXPECT_EQ(OpenStores(dir.path())->Secure().GetInt("Clues", 10), 10);
}

TEST(KeyFileSetting, LooseKeyFilePermissionsAreTightened) {
    TempDir dir;
    OpenStores(dir.path())->Secure().SetInt("Clues", 1);
    // Opens the file to everyone. The next opening still uses the key, so Clues reads 1, but sets
    // the mode back to owner read and write and logs one warning.
    std::filesystem::permissions(dir / "prefs.key", std::filesystem::perms::all);
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    EXPECT_EQ(OpenStores(dir.path())->Secure().GetInt("Clues", 10), 1);
    EXPECT_EQ(std::filesystem::status(dir / "prefs.key").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 1u);
}

// ---- single values that do not open ----

struct ValueCase {
    const char* name;
    // The new stored value of "Clues", from its sealed value and that of "GameRated".
    std::function<std::string(std::string clues, const std::string& rated)> change;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class UndecryptableValue : public ::testing::TestWithParam<ValueCase> {};

std::string SecureColumn(RawDb& raw) {
    // Joins the sealed values in the order of their hashed keys into one string, so that two calls
    // can show whether any value in the table changed in between.
    return raw.Scalar("SELECT group_concat(hex(sealed)) FROM (SELECT sealed FROM secure ORDER BY hkey)");
}

// Changes one sealed value directly in the database and reads it through each getter. The entry
// must look absent, its neighbours must keep their values, and the stored bytes must stay as they
// are until the key is written again.
TEST_P(UndecryptableValue, ReadsAsDefaultAndTouchesNothingElse) {
    TempDir dir;
    Populate(dir.path());
    OpenStores(dir.path())->Secure().SetInt("GameRated", 1);
    const auto key = engine::PrefsKeyFile::Read(dir / "prefs.key");
    ASSERT_EQ(key.state, engine::PrefsKeyFile::State::Loaded);
    const engine::PrefsCipher cipher(key.secret);
    // Rows are stored under a hash that depends on the secret and not under the plain name, so the
    // test needs the store's own key file to find them.
    const std::string clues = cipher.HashKey("Clues"), rated = cipher.HashKey("GameRated");
    std::string before;
    {
        RawDb raw(dir / "prefs.db");
        auto sealedOf = [&](const std::string& hkey) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.get(), "SELECT sealed FROM secure WHERE hkey = ?1", -1, &st, nullptr);
            // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the string has to
            // live until the statement has run. It does, as a parameter of this lambda.
            sqlite3_bind_blob(st, 1, hkey.data(), static_cast<int>(hkey.size()), SQLITE_STATIC);
            std::string out;
            // The blob belongs to the statement, so its bytes are copied out before the finalize.
            // Without a matching row the result stays empty.
            if (sqlite3_step(st) == SQLITE_ROW)
                out.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            sqlite3_finalize(st);
            return out;
        };
        const std::string changed = GetParam().change(sealedOf(clues), sealedOf(rated));
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.get(), "UPDATE secure SET sealed = ?2 WHERE hkey = ?1", -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(st, 1, clues.data(), static_cast<int>(clues.size()), SQLITE_STATIC);
        // An empty std::string still has a non-null data pointer, so the Empty case stores a blob
        // of length zero and not NULL.
        sqlite3_bind_blob(st, 2, changed.data(), static_cast<int>(changed.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        // One changed row proves that the hash computed above is the one the store uses; with a
        // wrong hash the UPDATE would succeed and change nothing.
        ASSERT_EQ(sqlite3_changes(raw.get()), 1);
        sqlite3_finalize(st);
        // Taken after the change, so it includes the altered value.
        before = SecureColumn(raw);
    }
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        EXPECT_THAT(stores->Notices(), IsEmpty());
        EXPECT_EQ(stores->Secure().GetInt("Clues", 10), 10);
        EXPECT_FALSE(stores->Secure().HasKey("Clues"));
        EXPECT_THAT(stores->Secure().GetIntArray("Clues", 1, 99), ElementsAre(99));
        EXPECT_EQ(stores->Secure().GetString("Clues", "d"), "d");
        EXPECT_EQ(stores->Secure().GetInt("GameRated", 0), 1);
        EXPECT_EQ(stores->Secure().GetString("lastColor"), "amber");
        EXPECT_THAT(stores->Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 3, 0));
        ExpectKept(*stores);
        // Clues was read four times above, yet there is a single warning.
        EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 1u);
    }
    {
        RawDb raw(dir / "prefs.db");
        // Reading a value that does not open must not delete or replace it.
        EXPECT_EQ(SecureColumn(raw), before);
    }
    // Writing the key again replaces the bad value.
    auto stores = OpenStores(dir.path());
    stores->Secure().SetInt("Clues", 8);
    stores.reset();
    EXPECT_EQ(OpenStores(dir.path())->Secure().GetInt("Clues", 10), 8);
}

std::string Flip(std::string bytes, std::size_t at) {
    // Works on its own copy of the bytes. at() throws if the value is shorter than the offset, so
    // a changed layout does not go unnoticed.
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
    return bytes;
}

// CopiedFromAnotherKey differs from the rest: GameRated's sealed value is intact and opens with
// the same secret, but it must not open as Clues. A sealed value is thus bound to the entry it was
// written for. Without that, Clues would read 1 here and not the default 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UndecryptableValue,
    ::testing::Values(
        ValueCase{"FlippedNonceByte", [](std::string c, const std::string&) { return Flip(c, 3); }},
        ValueCase{"FlippedCipherByte", [](std::string c, const std::string&) { return Flip(c, 24); }},
        ValueCase{"FlippedTagByte", [](std::string c, const std::string&) { return Flip(c, c.size() - 1); }},
        ValueCase{"CopiedFromAnotherKey", [](std::string, const std::string& r) { return r; }},
        ValueCase{"Truncated", [](std::string c, const std::string&) { return c.substr(0, 20); }},
        ValueCase{"OneByteShort", [](std::string c, const std::string&) { return c.substr(0, c.size() - 1); }},
        ValueCase{"Empty", [](std::string, const std::string&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a key file that comes back: every notice's advice, followed ----

// The one file kept under `prefix`, its journal files aside.
std::filesystem::path OnlyFile(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& p : FilesStartingWith(dir, prefix))
        if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) found.push_back(p);
    EXPECT_THAT(found, SizeIs(1)) << prefix;
    // When the count is wrong, callers still get a path to go on with; the failure is already
    // recorded by the check above.
    return found.empty() ? dir / "missing" : found[0];
}

// What the run without its key saves: one value both keys hold, two that only the new key holds.
void SaveWithoutTheKey(engine::SqlitePreferenceStores& stores) {
    stores.Secure().SetInt("Clues", 7);
    stores.Secure().SetInt("GameRated", 1);
    // Three entries are written in all, the number that the notice gives when this key is gone for
    // good.
    stores.Secure().SetIntArray("CurrentWords1013", {50, 50});
}

struct KeyReturnCase {
    const char* name;
    // Leaves the store without its original key in one of several ways; PutKeyBack undoes each of
    // them.
    std::function<void(const std::filesystem::path& key)> loseKey;
};

void PrintTo(const KeyReturnCase& c, std::ostream* os) { *os << c.name; }

class KeyReturn : public KeptKey, public ::testing::WithParamInterface<KeyReturnCase> {};

// What was played last, whichever key it was saved with: the run without the key left 7 clues,
// finished level 12 (its word progress deleted) and day progress 5; only the original key
// saved the colour.
void ExpectPlayedWithoutTheKey(engine::SqlitePreferenceStores& stores) {
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 7);
    EXPECT_EQ(stores.Secure().GetString("lastColor"), "amber");
    // The original key still had a value for this entry. The later deletion has to win over it, or
    // finished progress would come back.
    EXPECT_FALSE(stores.Secure().HasKey("CurrentWords1012"));
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(99));
    EXPECT_EQ(stores.Secure().GetInt("DayLevelUnlocked10", 0), 5);
}

// Plays with the original key, then without it, then with it again, and checks that the latest
// change to each entry wins whichever key sealed it. The last opening runs without the second key,
// to show that nothing depends on it any more.
TEST_P(KeyReturn, WhatWasPlayedWithoutTheKeyStaysOnceTheOriginalIsBack) {
    {
        auto stores = OpenStores(dir.path());
        // A fourth encrypted entry beside Populate's three, which gives the "4 encrypted values"
        // of the notice below.
        stores->Secure().SetInt("DayLevelUnlocked10", 3);
    }
    originalKey = ReadFile(keyPath);
    GetParam().loseKey(keyPath);
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("4 encrypted values"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("read as absent"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("back as " + keyPath.string() + " recovers"));
        ExpectKept(*stores);
        ExpectSecureAbsent(*stores);
        SaveWithoutTheKey(*stores);
        // The entry cannot be read under the new key, yet deleting it must be remembered until the
        // original key is back.
        stores->Secure().DeleteKey("CurrentWords1012");
        // Written as 3 under the original key and as 5 here; 5 is what has to remain.
        stores->Secure().SetInt("DayLevelUnlocked10", 5);
    }
    // The advice: the original key file back under its name.
    PutKeyBack();
    // Drops the messages about the lost key, so the check that follows looks only at this opening.
    sink.Clear();
    {
        auto stores = OpenStores(dir.path());
        EXPECT_THAT(stores->Notices(), IsEmpty());
        EXPECT_TRUE(sink.Contains("sealed again under this one")) << "the key change goes unsaid";
        ExpectKept(*stores);
        ExpectPlayedWithoutTheKey(*stores);
        EXPECT_EQ(stores->Secure().GetInt("GameRated", 0), 1);
        EXPECT_THAT(stores->Secure().GetIntArray("CurrentWords1013", 1, 99), ElementsAre(50, 50));
        // A value written or deleted now is so under both keys.
        stores->Secure().DeleteKey("GameRated");
        stores->Secure().SetIntArray("CurrentWords1013", {50, 50, 3});
    }
    // Everything is under the original key now: the other one is no longer needed.
    for (const auto& other : FilesStartingWith(dir.path(), "prefs.key.other-")) std::filesystem::remove(other);
    sink.Clear();
    auto stores = OpenStores(dir.path());
    EXPECT_THAT(stores->Notices(), IsEmpty());
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
    EXPECT_FALSE(stores->Secure().HasKey("GameRated"));
    EXPECT_THAT(stores->Secure().GetIntArray("CurrentWords1013", 1, 99), ElementsAre(50, 50, 3));
    ExpectKept(*stores);
    ExpectPlayedWithoutTheKey(*stores);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KeyReturn,
    ::testing::Values(KeyReturnCase{"Removed", [](const auto& key) { std::filesystem::remove(key); }},
                      KeyReturnCase{"Damaged", FlipKeyByte},
                      KeyReturnCase{"ReplacedByAnotherKey", WriteAnotherKey}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the copy of the other key, the notice says what cannot be read.
class KeyReturnWithoutTheOtherKey : public KeptKey {};

TEST_F(KeyReturnWithoutTheOtherKey, SaysWhichValuesCannotBeRead) {
    std::filesystem::remove(keyPath);
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // The temporary stores live until the end of the statement, long enough for the call, and are
    // closed before the key file is written back.
    SaveWithoutTheKey(*OpenStores(dir.path()));
    WriteFile(keyPath, originalKey);
    // Removed before the next opening, unlike in KeyReturn, so the values of the second key have
    // no chance to be sealed again.
    for (const auto& other : FilesStartingWith(dir.path(), "prefs.key.other-")) std::filesystem::remove(other);
    auto stores = OpenStores(dir.path());
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("not the one that saved 3 encrypted values"));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("read as absent"));
    // Clues was saved as 42 with the original key and as 7 with the second one. As the 7 cannot be
    // opened, the older 42 is what reads back.
    ExpectSecureKept(*stores);
    EXPECT_FALSE(stores->Secure().HasKey("GameRated"));
}

// ---- a journal from somewhere else ----

// A journal that a killed run of another data folder left, put beside the save: what it brings
// in that no key opens is counted, and the save as found is kept whole with it.
TEST(ForeignJournal, ValuesNoKeyOpensAreCountedAndTheSaveAsFoundIsKept) {
    TempDir mine, other;
    // Two separate folders, so each gets a key file of its own while the databases hold the same
    // entries.
    Populate(mine.path());
    Populate(other.path());
    {
        RawDb raw(other / "prefs.db");
        ASSERT_TRUE(raw.Exec("PRAGMA journal_mode=WAL"));
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A journal holds only pages that were changed, so the encrypted rows are deleted and
        // inserted again to bring their pages into it. The temporary table lives in a database of
        // its own and adds nothing to this journal.
        ASSERT_TRUE(raw.Exec("CREATE TEMP TABLE kept AS SELECT * FROM secure; DELETE FROM secure;"
                             "INSERT INTO secure SELECT * FROM kept; UPDATE plain SET value = 8 WHERE key = 'Lang'"));
    }
    // Read before the foreign journal is put beside it, as opening the stores would merge the
    // journal's pages into the file.
    const std::string saved = ReadFile(mine / "prefs.db");
    std::filesystem::copy_file(other / "prefs.db-wal", mine / "prefs.db-wal");
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    const auto backup = mine / "prefs.db.backup";
    {
        auto stores = OpenStores(mine.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        // The journal's pages replace those of this save, so the three encrypted rows are now the
        // other folder's and this folder's key opens none of them.
        EXPECT_THAT(stores->Notices()[0], HasSubstr("3 encrypted values in " + (mine / "prefs.db").string()));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("do not open with the key file"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("kept in " + backup.string()));
        ExpectSecureAbsent(*stores);
    }
    // The key file is not part of the backup; the database and the journal are, just as they were
    // found.
    EXPECT_THAT(Listing(backup), ElementsAre("prefs.db", "prefs.db-wal"));
    EXPECT_TRUE(ReadFile(backup / "prefs.db") == saved);
    // The kept save without the stray journal, with the player's key, has everything back.
    TempDir restored;
    // The journal is left behind here, so the foreign pages are not applied and the database is as
    // Populate wrote it.
    std::filesystem::copy_file(backup / "prefs.db", restored / "prefs.db");
    std::filesystem::copy_file(mine / "prefs.key", restored / "prefs.key");
    auto recovered = OpenStores(restored.path());
    EXPECT_THAT(recovered->Notices(), IsEmpty());
    ExpectKept(*recovered);
    ExpectSecureKept(*recovered);
}

// ---- files the player's account cannot read ----

struct UnreadableCase {
    const char* name;
    const char* file;         // made unreadable
    const char* owner;        // the file it belongs to, whose old name the notice gives back
    const char* asidePrefix;  // where it is kept
    std::vector<std::string> words;
    // Checks the store right after the file was set aside, while the fresh one is in use.
    std::function<void(engine::SqlitePreferenceStores&)> afterSetAside;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

// Leaves committed writes in the journal, as a killed run does.
void LeaveInJournal(const std::filesystem::path& dir) {
    RawDb raw(dir / "prefs.db");
    raw.Exec("PRAGMA journal_mode=WAL");
    sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // This row exists in the journal alone, so reading it later proves that the journal came back
    // together with its database.
    raw.Exec("INSERT INTO plain VALUES('late', 1)");
}

// Takes away the right to read one file, lets the store set it aside, then does what the notice
// advises and expects everything back, including the row that was only in the journal.
TEST_P(UnreadableFile, IsKeptWholeUnderANewNameAndComesBackWhenMended) {
    const UnreadableCase& c = GetParam();
    TempDir dir;
    Populate(dir.path());
    LeaveInJournal(dir.path());
    const auto file = dir / c.file;
    // Has to be read before the permissions are removed, to compare with the file that was set
    // aside.
    const std::string bytes = ReadFile(file);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    AsPlayer({dir.path()}, [&] {
        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        const std::string& notice = stores->Notices()[0];
        EXPECT_THAT(notice, HasSubstr(" could not be read ("));
        EXPECT_THAT(notice, HasSubstr("Permission denied)"));
        EXPECT_THAT(notice, HasSubstr("kept whole as " + (dir / c.asidePrefix).string()));
        for (const auto& word : c.words) EXPECT_THAT(notice, HasSubstr(word));
        EXPECT_THAT(notice, ::testing::Not(HasSubstr("damaged")));
        EXPECT_TRUE(stores->Persistent());
        c.afterSetAside(*stores);
    });
    // The advice: permissions mended, the old names given back.
    const auto aside = OnlyFile(dir.path(), c.asidePrefix);
    for (const auto& kept : FilesStartingWith(dir.path(), c.asidePrefix)) {
        std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // Carries the journal ending over to the old name: a kept file that starts with
        // prefs.db.unreadable- and ends in -wal becomes prefs.db-wal. Without an ending, it takes
        // the owner's name alone.
        std::string suffix;
        for (const char* journal : {"-wal", "-shm"})
            if (kept.string().ends_with(journal)) suffix = journal;
        const auto oldName = dir / (std::string(c.owner) + suffix);
        // Only the file that was made unreadable is compared. This has to come after its
        // permissions are mended and before it is renamed.
        if (oldName == file) EXPECT_TRUE(ReadFile(kept) == bytes) << "the file was not kept whole";
        // On POSIX systems a rename replaces an existing target, so the fresh save or key file
        // gives way to the old one.
        std::filesystem::rename(kept, oldName);
    }
    AsPlayer({dir.path()}, [&] {
        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        auto stores = OpenStores(dir.path());
        EXPECT_THAT(stores->Notices(), IsEmpty());
        ExpectKept(*stores);
        ExpectSecureKept(*stores);
        EXPECT_EQ(stores->Plain().GetInt("late"), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    ::testing::Values(UnreadableCase{"Save", "prefs.db", "prefs.db", "prefs.db.unreadable-",
                                     {"the saved file", "give it its old name prefs.db; this replaces the fresh save and what is saved in it meanwhile."},
                                     [](auto& stores) {
                                         ExpectFresh(stores);
                                         // Goes into the fresh save, which is replaced afterwards;
                                         // ExpectKept then wants the old 3 and not this 8.
                                         stores.Plain().SetInt("Lang", 8);
                                     }},
                      UnreadableCase{"Journal", "prefs.db-wal", "prefs.db", "prefs.db.unreadable-",
                                     {"its journal", "give them their old names prefs.db and prefs.db-wal; this replaces the fresh save"},
                                     [](auto& stores) { ExpectFresh(stores); }},
                      // A key file left by a run under another account; what this run seals stays readable.
                      UnreadableCase{"KeyFile", "prefs.key", "prefs.key", "prefs.key.unreadable-",
                                     {"the key file", "give it its old name prefs.key."},
                                     [](auto& stores) {
                                         ExpectKept(stores);
                                         ExpectSecureAbsent(stores);
                                         // Sealed with the key that was made for this run, while
                                         // the original key is set aside.
                                         stores.Secure().SetInt("GameRated", 1);
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a named key file that the game did not write ----

struct NamedKeyCase {
    const char* name;
    std::function<void(const std::filesystem::path& key)> make;
    const char* words;  // of the notice; none: the file becomes the key
};

void PrintTo(const NamedKeyCase& c, std::ostream* os) { *os << c.name; }

class NamedKeyFile : public ::testing::TestWithParam<NamedKeyCase> {};

// What a file or folder is, to see that nothing changed it.
std::string Snapshot(const std::filesystem::path& path) {
    if (std::filesystem::is_directory(path)) return "folder " + std::to_string(Mode(path));
    // The mode is part of the text, so a file whose permissions were tightened counts as changed
    // even if its content is the same.
    return std::to_string(Mode(path)) + ":" + ReadFile(path);
}

// A key file named by the player may be any file of theirs, so it is neither moved nor overwritten
// unless it is empty. In the other cases encrypted values last for one run only, while plain ones
// are saved as usual.
TEST_P(NamedKeyFile, IsLeftUntouchedUnlessItIsEmpty) {
    TempDir dir;
    TempDir keys;
    const auto keyPath = keys / "mine";
    GetParam().make(keyPath);
    std::filesystem::permissions(keys.path(), std::filesystem::perms::owner_all);
    // The snapshot is taken only when the test does not run as root, and the comparison at the end
    // is skipped under the same condition.
    const std::string before = ::geteuid() == 0 ? "" : Snapshot(keyPath);
    const bool becomesKey = GetParam().words == nullptr;
    // The second run tells saved from unsaved: Clues reads 7 if the first run's key was kept, and
    // 10 if it lived in memory only. Lang reads 2 in either case, as it needs no key.
    for (int run = 0; run < 2; ++run) {
        AsPlayer({dir.path(), keys.path()}, [&] {
            engine::MemoryLogSink sink;
            engine::ScopedLogSink scoped(sink);
            auto stores = OpenStores(dir.path(), keyPath);
            if (becomesKey) {
                EXPECT_THAT(stores->Notices(), IsEmpty());
                EXPECT_TRUE(stores->SecurePersistent());
                EXPECT_EQ(stores->Secure().GetInt("Clues", 10), run == 0 ? 10 : 7);
            } else {
                // Given in both runs, since the file is still there and still no key.
                ASSERT_THAT(stores->Notices(), SizeIs(1));
                EXPECT_THAT(stores->Notices()[0], HasSubstr(keyPath.string() + GetParam().words));
                EXPECT_THAT(stores->Notices()[0], HasSubstr("it is left untouched"));
                EXPECT_THAT(stores->Notices()[0], HasSubstr("lasts only until the game closes"));
                EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
                EXPECT_FALSE(stores->SecurePersistent());
                EXPECT_EQ(stores->Secure().GetInt("Clues", 10), 10);
            }
            EXPECT_EQ(stores->Plain().GetInt("Lang"), run == 0 ? 0 : 2);
            stores->Plain().SetInt("Lang", 2);
            stores->Secure().SetInt("Clues", 7);
        });
    }
    // Nothing was set aside or written beside it.
    EXPECT_THAT(FilesStartingWith(keys.path(), "mine."), IsEmpty());
    if (becomesKey) {
        EXPECT_EQ(engine::PrefsKeyFile::Read(keyPath).state, engine::PrefsKeyFile::State::Loaded);
    } else {
        if (::geteuid() != 0) EXPECT_EQ(Snapshot(keyPath), before);
        // The permissions are opened so that the read below is refused for the content and not for
        // lack of access. With the error code, a failure to change them does not throw.
        std::error_code ec;
        std::filesystem::permissions(keyPath, std::filesystem::perms::owner_all, ec);
        if (!std::filesystem::is_directory(keyPath))
            EXPECT_NE(engine::PrefsKeyFile::Read(keyPath).state, engine::PrefsKeyFile::State::Loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NamedKeyFile,
    ::testing::Values(
        NamedKeyCase{"TextFile", [](const auto& key) { WriteFile(key, "my shopping list\n"); },
                     " is not a key file of this game"},
        NamedKeyCase{"ShorterThanTheHeader", [](const auto& key) { WriteFile(key, "VCP"); },
                     " is not a key file of this game"},
        NamedKeyCase{"Folder",
                     [](const auto& key) {
                         std::filesystem::create_directory(key);
                         WriteFile(key / "inside", "x");
                     },
                     " is not a key file of this game"},
        NamedKeyCase{"Unreadable",
                     [](const auto& key) {
                         WriteFile(key, "private notes\n");
                         std::filesystem::permissions(key, std::filesystem::perms::none);
                     },
                     " could not be read (Permission denied)"},
        NamedKeyCase{"Empty", [](const auto& key) { WriteFile(key, ""); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- an empty save ----

struct EmptySaveCase {
    const char* name;
    std::function<void(const std::filesystem::path& dir)> make;
    // Names what gave away that there had been a save before.
    const char* sign;  // the notice's words; none: a fresh store, quietly
    bool keepsJournal;
};

void PrintTo(const EmptySaveCase& c, std::ostream* os) { *os << c.name; }

class EmptySave : public ::testing::TestWithParam<EmptySaveCase> {};

// An empty database alone says nothing. With a key file or a journal beside it, there must have
// been progress, so the empty file is set aside with whatever belongs to it and the player is
// told.
TEST_P(EmptySave, IsKeptAsideWhereProgressWasSavedBefore) {
    TempDir dir;
    GetParam().make(dir.path());
    // Read before the stores open, as the journal is moved aside by then.
    const std::string journal = std::filesystem::exists(dir / "prefs.db-wal") ? ReadFile(dir / "prefs.db-wal") : "";
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        if (GetParam().sign == nullptr) {
            EXPECT_THAT(stores->Notices(), IsEmpty());
            EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.db."), IsEmpty());
        } else {
            ASSERT_THAT(stores->Notices(), SizeIs(1));
            EXPECT_THAT(stores->Notices()[0], HasSubstr("is empty although progress was saved before"));
            EXPECT_THAT(stores->Notices()[0], HasSubstr(GetParam().sign));
            const auto aside = OnlyFile(dir.path(), "prefs.db.empty-");
            if (GetParam().keepsJournal) {
                EXPECT_TRUE(ReadFile(aside.string() + "-wal") == journal) << "the journal was not kept";
            }
        }
        EXPECT_TRUE(stores->Persistent());
        // In the JournalBeside case the journal holds Lang with the value 3. It must be kept aside
        // and not replayed into the fresh store.
        EXPECT_FALSE(stores->Plain().HasKey("Lang"));
        stores->Plain().SetInt("Lang", 4);
    }
    auto again = OpenStores(dir.path());
    EXPECT_THAT(again->Notices(), IsEmpty());
    EXPECT_EQ(again->Plain().GetInt("Lang"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, EmptySave,
    ::testing::Values(EmptySaveCase{"NeverSaved", [](const auto& dir) { WriteFile(dir / "prefs.db", ""); }, nullptr,
                                    false},
                      EmptySaveCase{"KeyFileBeside",
                                    [](const auto& dir) {
                                        Populate(dir);
                                        // Populate has left prefs.key in the folder, and that is
                                        // the sign. Its stores were closed, so no journal is
                                        // expected to be kept.
                                        std::filesystem::resize_file(dir / "prefs.db", 0);
                                    },
                                    "the key file", false},
                      EmptySaveCase{"JournalBeside",
                                    [](const auto& dir) {
                                        {
                                            // A killed run's last writes, still in the journal.
                                            RawDb raw(dir / "prefs.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                                            raw.Exec("PRAGMA journal_mode=WAL");
                                            sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                                            // The table is made by hand and not through the
                                            // stores, so no key file appears and the journal is
                                            // the only sign.
                                            raw.Exec("CREATE TABLE plain(key TEXT PRIMARY KEY, value)");
                                            raw.Exec("INSERT INTO plain VALUES('Lang', 3)");
                                        }
                                        std::filesystem::resize_file(dir / "prefs.db", 0);
                                        // SQLite can rebuild the shared-memory file from the
                                        // journal, so without it the journal is still complete.
                                        std::filesystem::remove(dir / "prefs.db-shm");
                                    },
                                    "its journal", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what a damaged save still holds ----

std::vector<int> LongOrder(int seed) {
    std::vector<int> order;
    // Seed 1 gives 37, 48, 59 and so on. 11 has no factor in common with 2219, so the 317 values
    // of one order are all different and an element out of place shows up.
    for (int i = 0; i < 317; ++i) order.push_back((seed * 37 + i * 11) % 2219);
    return order;
}

// Two full level orders beside the usual values, so that one bad page hits one array only.
void PopulateWithOrders(const std::filesystem::path& dir) {
    // Populate closes its stores before returning, so the opening below is the only one.
    Populate(dir);
    auto stores = OpenStores(dir);
    engine::PlainIntArray::Write(*stores, "OrderDay1", LongOrder(1));
    engine::PlainIntArray::Write(*stores, "OrderDay2", LongOrder(2));
}

using engine_test::DamageLeafHolding;

void SetHeader(const std::filesystem::path& db, const std::string& pragma) {
    RawDb raw(db);
    raw.Exec("PRAGMA journal_mode=DELETE; " + pragma);
}

struct SalvageCase {
    const char* name;
    std::function<void(const std::filesystem::path& db)> damage;
    bool carries;
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

class DamagedSaveSalvage : public ::testing::TestWithParam<SalvageCase> {};

// A single bad page costs the array that has an element on it, and that array goes as a whole; a
// shortened or holed order must not come back. Everything else is carried over. A file marked as
// belonging to another application or a newer version carries nothing, however much of it is
// readable.
TEST_P(DamagedSaveSalvage, CarriesWhatCanBeReadAndArraysOnlyWhole) {
    TempDir dir;
    PopulateWithOrders(dir.path());
    GetParam().damage(dir / "prefs.db");
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        const std::string& notice = stores->Notices()[0];
        EXPECT_THAT(notice, ::testing::Not(HasSubstr("\n")));
        OnlyFile(dir.path(), "prefs.db.damaged-");
        EXPECT_EQ(Mode(dir / "prefs.db"), 0600u) << "the fresh save is not private";
        // These cases end inside this branch; the second opening further down is reached by the
        // cases that carry values.
        if (!GetParam().carries) {
            EXPECT_THAT(notice, HasSubstr("starts with fresh settings and progress"));
            ExpectFresh(*stores);
            EXPECT_THAT(engine::PlainIntArray::Read(stores->Plain(), "OrderDay1"), IsEmpty());
            return;
        }
        EXPECT_THAT(notice, ::testing::ContainsRegex("is damaged \\([0-9]+ damaged pages?\\)"));
        EXPECT_THAT(notice, HasSubstr("what could still be read was carried into a fresh save"));
        // The array on the bad page is gone whole; the other one is back whole.
        EXPECT_THAT(engine::PlainIntArray::Read(stores->Plain(), "OrderDay1"), IsEmpty());
        EXPECT_THAT(engine::PlainIntArray::Read(stores->Plain(), "OrderDay2"),
                    ::testing::ElementsAreArray(LongOrder(2)));
        ExpectKept(*stores);
        ExpectSecureKept(*stores);
    }
    // What was carried is saved in the fresh file.
    auto again = OpenStores(dir.path());
    EXPECT_THAT(again->Notices(), IsEmpty());
    if (GetParam().carries) {
        ExpectKept(*again);
        ExpectSecureKept(*again);
    }
}

// The key that picks the page is element 200 of OrderDay1, written without a separator as
// OrderDay1200. The cases that change the header do so before the page is damaged, while SQLite
// can still write the file normally.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSaveSalvage,
    ::testing::Values(
        SalvageCase{"BadPageInsideAnArray",
                    [](const auto& db) { DamageLeafHolding(db, "SavedArray:Int:OrderDay1200"); }, true},
        SalvageCase{"OtherApplication",
                    [](const auto& db) {
                        SetHeader(db, "PRAGMA application_id=1;");
                        DamageLeafHolding(db, "SavedArray:Int:OrderDay1200");
                    },
                    false},
        SalvageCase{"NewerVersion",
                    [](const auto& db) {
                        SetHeader(db, "PRAGMA user_version=2;");
                        DamageLeafHolding(db, "SavedArray:Int:OrderDay1200");
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged page that leads to many others: the notice counts every page lost with it.
TEST(DamagedSaveSalvage, CountsThePagesLostBehindADamagedOne) {
    TempDir dir;
    {
        auto stores = OpenStores(dir.path());
        stores->Plain().SetInt("Lang", 3);
        engine::PrefsTransaction scope(*stores);
        // Enough small rows that the table's top page points at over a hundred others.
        for (int i = 0; i < 30000; ++i) stores->Plain().SetInt("filler" + std::to_string(i), i);
    }
    int root = 0;
    {
        RawDb raw(dir / "prefs.db");
        root = std::stoi(raw.Scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'plain'"));
    }
    // The top page's cells overwritten, its header and cell pointers left: every cell is out of range.
    std::string bytes = ReadFile(dir / "prefs.db");
    // SQLite numbers pages from 1, so page 3 would start at byte 2 * 4096 = 8192.
    const std::size_t page = static_cast<std::size_t>(root - 1) * 4096;
    ASSERT_EQ(bytes.at(page), '\x02') << "the table's top page is not an interior page";
    // The page header stores its numbers with the high byte first. The casts to unsigned char are
    // needed because a plain char of 0x80 or more may be negative and would spoil the sum.
    const std::size_t cells = (static_cast<unsigned char>(bytes[page + 5]) << 8) | static_cast<unsigned char>(bytes[page + 6]);
    // An interior page points to one child per cell and to one more from its header. With 150
    // cells that makes 151 children, and the notice is expected to count 152 pages, the top page
    // included.
    const int children = ((static_cast<unsigned char>(bytes[page + 3]) << 8) | static_cast<unsigned char>(bytes[page + 4])) + 1;
    ASSERT_GT(children, 100);
    // The replacement runs from the start of the cell area to the end of the page and is exactly
    // as long, so later pages stay where they were.
    bytes.replace(page + cells, 4096 - cells, std::string(4096 - cells, '\xff'));
    WriteFile(dir / "prefs.db", bytes);
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    auto stores = OpenStores(dir.path());
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    // The top page and every page below it.
    EXPECT_THAT(stores->Notices()[0], HasSubstr("is damaged (" + std::to_string(children + 1) + " damaged pages)"));
}

// ---- notices that say what happened ----

// A damaged file the player cannot move or write: the notice names the damage.
struct StuckCase {
    const char* name;
    std::function<void(const std::filesystem::path& data)> make;
    std::vector<std::string> words;
    // Set where neither the save nor its folder may change, so that the listing has to be the same
    // afterwards.
    bool folderUnchanged;
    const char* keyFile = "";  // below the data folder; empty: the default one
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class StuckSave : public ::testing::TestWithParam<StuckCase> {};

// The notice must give the real cause and say what happened to the file. It must not pass on
// SQLite's own wording or claim a replacement that did not take place.
TEST_P(StuckSave, NoticeNamesTheDamageInOneTrueLine) {
    TempDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directory(data);
    GetParam().make(data);
    const auto before = Listing(data);
    AsPlayer({dir.path()}, [&] {
        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        // An empty string in the case leads to an empty path, which selects the default key file.
        auto stores = OpenStores(data, *GetParam().keyFile ? data / GetParam().keyFile : std::filesystem::path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        const std::string& notice = stores->Notices()[0];
        for (const auto& word : GetParam().words) EXPECT_THAT(notice, HasSubstr(word));
        // The line break is in this list because the notice has to fit on one line.
        for (const char* wrong : {"readonly database", "disk I/O error", "\n", "was replaced"})
            EXPECT_THAT(notice, ::testing::Not(HasSubstr(wrong)));
        EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
        // The failed move is part of the same message and is not logged on its own.
        EXPECT_EQ(sink.Count(engine::LogLevel::Error), 1u);
    });
    // Gives the rights back before listing, and so that the temporary folder can be emptied at the
    // end. The folder itself comes first, since its subfolders cannot be reached otherwise.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.is_directory()) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
    if (GetParam().folderUnchanged) EXPECT_EQ(Listing(data), before);
}

void DamagedSave(const std::filesystem::path& data) {
    PopulateWithOrders(data);
    DamageLeafHolding(data / "prefs.db", "SavedArray:Int:OrderDay1200");
}

void ReadOnly(const std::filesystem::path& path) {
    // On a folder this still allows listing and opening the files inside, but not creating,
    // renaming or removing any.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StuckSave,
    ::testing::Values(
        StuckCase{"DamagedSaveInReadOnlyFolder",
                  [](const auto& data) {
                      DamagedSave(data);
                      ReadOnly(data);
                  },
                  {"is damaged (", "damaged page", "could not be moved aside", "it is left as it is",
                   "what could still be read is used for this run"},
                  true},
        StuckCase{"ReadOnlyDamagedSave",
                  [](const auto& data) {
                      DamagedSave(data);
                      // Renaming a file depends on the rights to its folder, not on its own. A
                      // read-only save in a writable folder can therefore be set aside, unlike the
                      // one in the read-only folder above.
                      std::filesystem::permissions(data / "prefs.db", std::filesystem::perms::owner_read);
                  },
                  {"is damaged (", "damaged page", "kept whole as", "carried into a fresh save"},
                  false},
        StuckCase{"NoSaveInReadOnlyFolder", [](const auto& data) { ReadOnly(data); },
                  {"cannot be created (Permission denied)", "last only until the game closes"}, true},
        StuckCase{"KeyFileThatCannotBeMovedAside",
                  [](const auto& data) {
                      Populate(data);
                      // The key beside the save, in a folder of its own that the player cannot change.
                      std::filesystem::create_directory(data / "keys");
                      std::filesystem::rename(data / "prefs.key", data / "keys" / "prefs.key");
                      // The size is wrong, so the key is damaged; the folder around it is then
                      // made read-only, so it cannot be moved out of the way either.
                      std::filesystem::resize_file(data / "keys" / "prefs.key", 20);
                      ReadOnly(data / "keys");
                  },
                  {"is damaged (wrong size) and could not be moved aside (Permission denied)",
                   "it is left as it is", "lasts only until the game closes"},
                  false, "keys/prefs.key"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- recovering a damaged save: the fresh one takes its name only once complete ----

// A disk with no room: the damaged save stays as it is, under its name, until a run with room.
TEST(DamagedSaveRecovery, OnAFullDiskTheDamagedSaveKeepsItsNameUntilThereIsRoom) {
    TempDir dir;
    DamagedSave(dir.path());
    const std::string damaged = ReadFile(dir / "prefs.db");
    const auto before = Listing(dir.path());
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    for (int run = 0; run < 2; ++run) {
        // Limits how large a file may grow, which makes writing the fresh save fail. It is
        // declared before the stores, so it outlives them, and it ends with each round, which
        // leaves the opening after the loop without a limit.
        engine_test::FileSizeLimit full(1);
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("is damaged ("));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("could not be moved aside (a fresh save cannot be written"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("it is left as it is"));
        // The values that could be read are used, but nothing is saved, since the name still
        // belongs to the damaged file.
        EXPECT_FALSE(stores->Persistent());
    }
    // Two failed runs must leave no partly written file behind, or they would add up on a disk
    // that is already full.
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_TRUE(ReadFile(dir / "prefs.db") == damaged) << "the damaged save was changed";
    auto stores = OpenStores(dir.path());
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("carried into a fresh save"));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("kept whole as " + OnlyFile(dir.path(), "prefs.db.damaged-").string()));
    ExpectKept(*stores);
    ExpectSecureKept(*stores);
}

// A run killed at any step of the recovery: the next start finishes it, names the kept copy and
// has everything that could be read.
TEST(DamagedSaveRecovery, AKillAtAnyStepIsFinishedByTheNextStart) {
    // Filled by one undisturbed recovery. Its length then sets how many kills are tried, so a new
    // step is covered without changing the test.
    std::vector<std::string> steps;
    {
        TempDir dir;
        DamagedSave(dir.path());
        engine::PrefsOptions options;
        options.dataDirectory = dir.path();
        options.recoveryStep = [&](std::string_view step) { steps.emplace_back(step); };
        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        // Built directly from the options, because OpenStores as used here offers no way to pass
        // the step callback.
        engine::SqlitePreferenceStores stores(options);
    }
    // Guards against a loop that tests too little: if the callback were not called, the list would
    // be empty and the loop below would pass without doing anything.
    ASSERT_THAT(steps, ::testing::IsSupersetOf({"read", "create", "write", "sync", "move aside", "finish", "swap",
                                                "said"}));
    // Goes by position and not by name, so a step that is reported twice is tried at both places.
    for (std::size_t kill = 0; kill < steps.size(); ++kill) {
        SCOPED_TRACE("killed at " + steps[kill]);
        TempDir dir;
        DamagedSave(dir.path());
        const std::string damaged = ReadFile(dir / "prefs.db");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::PrefsOptions options;
            options.dataDirectory = dir.path();
            std::size_t at = 0;
            options.recoveryStep = [&](std::string_view) {
                // SIGKILL cannot be caught, so no destructor runs and no file is closed in an
                // orderly way, as when the system ends the game.
                if (at++ == kill) ::raise(SIGKILL);
            };
            engine::SqlitePreferenceStores stores(options);
            // Reached only if the step did not come up. _Exit skips the destructors, which would
            // otherwise delete the folder the parent still uses; the parent then fails on the exit
            // status.
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        {
            auto stores = OpenStores(dir.path());
            // Even a kill at the last step, "said", has to end in a notice at the next start, as
            // the player may not have seen the first one.
            ASSERT_THAT(stores->Notices(), SizeIs(1));
            const auto kept = OnlyFile(dir.path(), "prefs.db.damaged-");
            EXPECT_THAT(stores->Notices()[0], HasSubstr("kept whole as " + kept.string()));
            EXPECT_THAT(stores->Notices()[0], HasSubstr("carried into a fresh save"));
            // Guards against a restarted recovery that sets its own half-written file aside in
            // place of the damaged save.
            EXPECT_TRUE(ReadFile(kept) == damaged) << "the kept copy is not the damaged save";
            ExpectKept(*stores);
            ExpectSecureKept(*stores);
            EXPECT_THAT(engine::PlainIntArray::Read(stores->Plain(), "OrderDay2"),
                        ::testing::ElementsAreArray(LongOrder(2)));
        }
        // The working file of the recovery has to be gone, or a later start could take it for one
        // that is still under way.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.recovering"));
        auto again = OpenStores(dir.path());
        EXPECT_THAT(again->Notices(), IsEmpty());
        ExpectSecureKept(*again);
    }
}

// ---- new files are private ----

TEST(SaveFileMode, NewSaveIsTheOwnersOnlyAndAnOldOneKeepsItsMode) {
    TempDir dir;
    {
        auto stores = OpenStores(dir.path());
        stores->Plain().SetInt("Lang", 1);
        EXPECT_EQ(Mode(dir / "prefs.db"), 0600u);
        // Checked while the stores are open, because SQLite removes the journal on a normal close.
        EXPECT_EQ(Mode(dir / "prefs.db-wal"), 0600u);
    }
    // Read and write for the owner plus read for the group make 0640. The player chose to share
    // the save, and unlike the key file it is not tightened again.
    std::filesystem::permissions(dir / "prefs.db", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read);
    auto stores = OpenStores(dir.path());
    stores->Plain().SetInt("Lang", 2);
    EXPECT_EQ(Mode(dir / "prefs.db"), 0640u);
}

}  // namespace
