// Every operation of both stores and its defaults, on a fresh store and after reopening it.

#include "PrefsTestSupport.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using namespace prefs_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs the plain and secure stores against a real database in a temporary folder and checks what a
// caller reads back, both in the run that wrote it and after closing and opening again. Many tests
// write through plain() and secure() and then loop over two passes with Reopen() at the end of the
// body, so pass 0 reads the live object and pass 1 reads what reached disk. Tests that inspect the
// raw file reset `stores` first, because RawDb needs the store closed. The scope tests check which
// writes are committed as a group, and the two tests at the end, which need no fixture, cover
// stores that live in memory.
class PrefsStores : public ::testing::Test {
protected:
    void Reopen() {
        // The old store is destroyed before the new one is opened. With the assignment alone,
        // OpenStores would run first and two stores would hold the same file at once.
        stores.reset();
        stores = OpenStores(dir.path());
    }
    // Goes through `stores` on each call, so that a call made after Reopen() reaches the new
    // object and not the destroyed one.
    engine::PlainPrefs& plain() { return stores->Plain(); }
    engine::SecurePrefs& secure() { return stores->Secure(); }

    // Must stay declared above `stores`: members are built in order, so the path is ready when
    // OpenStores uses it, and destroyed in reverse, so the database closes before the folder
    // object goes.
    TempDir dir;
    std::unique_ptr<engine::SqlitePreferenceStores> stores = OpenStores(dir.path());
};

TEST_F(PrefsStores, FreshStoreOpensQuietlyAndReadsDefaults) {
    EXPECT_THAT(stores->Notices(), IsEmpty());
    EXPECT_TRUE(stores->Persistent());
    EXPECT_TRUE(stores->SecurePersistent());
    // With no default given, a missing integer reads as 0; line by line below, a given default
    // wins over that.
    EXPECT_EQ(plain().GetInt("notFirstLaunch"), 0);
    EXPECT_EQ(plain().GetInt("Lang", 7), 7);
    EXPECT_EQ(plain().GetString("AppVersion", ""), "");
    EXPECT_EQ(plain().GetString("AppVersion", "none"), "none");
    EXPECT_FALSE(plain().HasKey("Lang"));
    EXPECT_EQ(secure().GetInt("Clues", 10), 10);
    EXPECT_EQ(secure().GetString("lastColor"), "");
    EXPECT_EQ(secure().GetString("lastColor", "teal"), "teal");
    EXPECT_THAT(secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(99));
    // For a missing key the second argument is the length and the third the fill value: 3 and -1
    // give {-1, -1, -1}. A length of 0 or below gives an empty array, not an error.
    EXPECT_THAT(secure().GetIntArray("CurrentWords1012", 3, -1), ElementsAre(-1, -1, -1));
    EXPECT_THAT(secure().GetIntArray("CurrentWords1012", 0, 99), IsEmpty());
    EXPECT_THAT(secure().GetIntArray("CurrentWords1012", -4, 99), IsEmpty());
    EXPECT_FALSE(secure().HasKey("Clues"));
    EXPECT_TRUE(std::filesystem::exists(stores->DatabasePath()));
    // The mask drops bits outside the permission set, then the comparison is exact: the key file
    // may be read and written by its owner, and group and others get nothing.
    EXPECT_EQ(std::filesystem::status(stores->KeyFilePath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Each value is written, read in the same run, and read again after reopening.
TEST_F(PrefsStores, ValuesSurviveReopening) {
    const std::string longText(5000, 'x');
    // The explicit length of 3 keeps the NUL and the "b" behind it. A store that took values as C
    // strings would give back "a" alone.
    const std::string withNul("a\0b", 3);
    plain().SetInt("Lang", 3);
    plain().SetInt("min", INT_MIN);
    plain().SetInt("max", INT_MAX);
    plain().SetInt("zero", 0);
    plain().SetString("AppVersion", "1.2.3");
    plain().SetString("empty", "");
    plain().SetString("long", longText);
    plain().SetString("nul", withNul);
    plain().SetString("utf8", "Café — Чай");
    secure().SetInt("Clues", 0);
    secure().SetInt("neg", -12345);
    secure().SetString("lastColor", "deepPurple");
    secure().SetString("emptyS", "");
    secure().SetIntArray("CurrentWords1012", {50, 3, 0});
    secure().SetIntArray("CurrentWords36316", {INT_MIN, INT_MAX});
    secure().SetIntArray("emptyA", {});

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same run" : "reopened");
        EXPECT_EQ(plain().GetInt("Lang"), 3);
        EXPECT_EQ(plain().GetInt("min"), INT_MIN);
        EXPECT_EQ(plain().GetInt("max"), INT_MAX);
        // The default of 5 differs from the stored 0, so the test can tell a stored zero from a
        // missing key. The empty strings and the empty array are checked the same way.
        EXPECT_EQ(plain().GetInt("zero", 5), 0);
        EXPECT_TRUE(plain().HasKey("zero"));
        EXPECT_EQ(plain().GetString("AppVersion", ""), "1.2.3");
        EXPECT_EQ(plain().GetString("empty", "d"), "");
        EXPECT_EQ(plain().GetString("long", ""), longText);
        EXPECT_EQ(plain().GetString("nul", ""), withNul);
        EXPECT_EQ(plain().GetString("utf8", ""), "Café — Чай");
        EXPECT_EQ(secure().GetInt("Clues", 10), 0);
        EXPECT_EQ(secure().GetInt("neg", 0), -12345);
        EXPECT_EQ(secure().GetString("lastColor"), "deepPurple");
        EXPECT_EQ(secure().GetString("emptyS", "d"), "");
        EXPECT_TRUE(secure().HasKey("emptyS"));
        // Length 1 and fill 99 apply to a missing key alone: the stored array comes back whole,
        // with its three elements.
        EXPECT_THAT(secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 3, 0));
        // This name was not written, but it is the beginning of "CurrentWords1012". Getting the
        // default shows that keys match as a whole and not by prefix.
        EXPECT_THAT(secure().GetIntArray("CurrentWords101", 1, 99), ElementsAre(99));
        EXPECT_THAT(secure().GetIntArray("CurrentWords36316", 1, 99), ElementsAre(INT_MIN, INT_MAX));
        EXPECT_THAT(secure().GetIntArray("emptyA", 1, 99), IsEmpty());
        EXPECT_TRUE(secure().HasKey("emptyA"));
        // Ends pass 0 by preparing pass 1. The notices are checked after both reopenings, so a
        // store holding data must open as quietly as a fresh one.
        Reopen();
        EXPECT_THAT(stores->Notices(), IsEmpty());
    }
}

TEST_F(PrefsStores, OverwriteReplacesValueAndType) {
    plain().SetInt("k", 1);
    plain().SetInt("k", 2);
    plain().SetString("s", "one");
    plain().SetString("s", "two");
    plain().SetString("k2", "text");
    // A key holds one value of one type: writing the integer drops the text, so the string read
    // below falls back to "def" instead of finding "text" or converting 9.
    plain().SetInt("k2", 9);
    secure().SetInt("Clues", 4);
    secure().SetString("Clues", "four");
    secure().SetIntArray("arr", {1, 2, 3});
    // The shorter array replaces the longer one completely. Overwriting element by element would
    // leave {7, 2, 3}.
    secure().SetIntArray("arr", {7});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(plain().GetInt("k"), 2);
        EXPECT_EQ(plain().GetString("s", ""), "two");
        // A value of the other type reads as the default.
        EXPECT_EQ(plain().GetInt("k2"), 9);
        EXPECT_EQ(plain().GetString("k2", "def"), "def");
        EXPECT_EQ(plain().GetInt("s", -1), -1);
        // "Clues" went from integer 4 to text "four". Both the integer and the array reads treat
        // it as missing and give 10 and {99}.
        EXPECT_EQ(secure().GetInt("Clues", 10), 10);
        EXPECT_EQ(secure().GetString("Clues"), "four");
        EXPECT_THAT(secure().GetIntArray("Clues", 1, 99), ElementsAre(99));
        EXPECT_THAT(secure().GetIntArray("arr", 1, 99), ElementsAre(7));
        Reopen();
    }
}

// The two stores are separate key spaces: the same key name holds different values.
TEST_F(PrefsStores, PlainAndSecureKeysDoNotMix) {
    plain().SetInt("Clues", 1);
    secure().SetInt("Clues", 2);
    EXPECT_EQ(plain().GetInt("Clues"), 1);
    EXPECT_EQ(secure().GetInt("Clues", 10), 2);
    // Deletes the secure entry alone; the plain one of the same name must still read 1 afterwards.
    secure().DeleteKey("Clues");
    EXPECT_EQ(plain().GetInt("Clues"), 1);
    EXPECT_EQ(secure().GetInt("Clues", 10), 10);
}

TEST_F(PrefsStores, DeleteOneKey) {
    plain().SetInt("Lang", 4);
    plain().SetString("AppVersion", "2");
    plain().SetInt("keep", 1);
    secure().SetInt("Clues", 3);
    secure().SetIntArray("CurrentWords1012", {50, 50});
    secure().SetString("lastColor", "red");
    plain().DeleteKey("Lang");
    plain().DeleteKey("AppVersion");
    // Deleting a key that does not exist is allowed in both stores and must leave the other
    // entries as they were.
    plain().DeleteKey("never-there");
    secure().DeleteKey("Clues");
    secure().DeleteKey("CurrentWords1012");
    secure().DeleteKey("never-there");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(plain().HasKey("Lang"));
        EXPECT_EQ(plain().GetInt("Lang"), 0);
        EXPECT_EQ(plain().GetString("AppVersion", "x"), "x");
        EXPECT_EQ(plain().GetInt("keep"), 1);
        EXPECT_FALSE(secure().HasKey("Clues"));
        EXPECT_EQ(secure().GetInt("Clues", 10), 10);
        EXPECT_THAT(secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(99));
        EXPECT_EQ(secure().GetString("lastColor"), "red");
        Reopen();
    }
}

TEST_F(PrefsStores, DeleteAllEmptiesBothStores) {
    plain().SetInt("notFirstLaunch", 1);
    plain().SetString("AppVersion", "1.0");
    plain().SetInt("SavedArray:Int:L:OrderDay0", 2);
    secure().SetInt("Clues", 500);
    secure().SetIntArray("CurrentWords1012", {1});
    {
        engine::PrefsTransaction scope(*stores);
        // Called on the secure store, yet it clears the plain store too, so callers cannot use it
        // to reset the secure values by themselves.
        secure().DeleteAll();
        // Still inside the scope: the deletion is visible to reads before it is committed.
        EXPECT_FALSE(plain().HasKey("notFirstLaunch"));
    }
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(plain().GetInt("notFirstLaunch"), 0);
        EXPECT_EQ(plain().GetString("AppVersion", ""), "");
        EXPECT_FALSE(plain().HasKey("SavedArray:Int:L:OrderDay0"));
        EXPECT_EQ(secure().GetInt("Clues", 10), 10);
        EXPECT_FALSE(secure().HasKey("CurrentWords1012"));
        Reopen();
    }
    // The store keeps working after it was emptied, with the same key.
    EXPECT_THAT(stores->Notices(), IsEmpty());
    // A write after the wipe has to survive another opening, which shows that the sealed value can
    // still be opened with the key file on disk.
    secure().SetInt("Clues", 7);
    Reopen();
    EXPECT_EQ(secure().GetInt("Clues", 10), 7);
}

// Keys are hashed and values sealed: neither the key names nor the values appear on disk.
TEST_F(PrefsStores, EncryptedEntriesAreOpaqueOnDisk) {
    secure().SetString("lastColor", "deepPurpleSecretValue");
    // Four equal bytes look the same in either byte order, so the single search for them below
    // covers both ways of storing the integer.
    secure().SetInt("DayLevelUnlocked13", 0x5a5a5a5a);
    plain().SetString("AppVersion", "plainVisible");
    const auto path = stores->DatabasePath();
    // The path is copied out first because `stores` is null from here on. Closing the last
    // connection also makes SQLite move the journal's contents into the main file, which is the
    // one read next.
    stores.reset();
    const std::string bytes = ReadFile(path);
    // This is the control: finding the plain value proves that the written data is in these bytes.
    // Without it, the searches below would also succeed on an empty file.
    EXPECT_NE(bytes.find("plainVisible"), std::string::npos);
    EXPECT_EQ(bytes.find("lastColor"), std::string::npos);
    EXPECT_EQ(bytes.find("deepPurpleSecretValue"), std::string::npos);
    EXPECT_EQ(bytes.find("DayLevelUnlocked"), std::string::npos);
    EXPECT_EQ(bytes.find("\x5a\x5a\x5a\x5a"), std::string::npos);
    RawDb raw(path);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM secure"), "2");
    // The shortest stored key has 32 bytes although "lastColor" has 9 characters, so the length of
    // a name does not show either.
    EXPECT_EQ(raw.Scalar("SELECT min(length(hkey)) FROM secure"), "32");
}

// The file keeps a write-ahead journal, so a write interrupted half-way never reaches the file.
TEST_F(PrefsStores, FileUsesTheWriteAheadJournal) {
    plain().SetInt("Lang", 1);
    const auto path = stores->DatabasePath();
    stores.reset();
    RawDb raw(path);
    // SQLite records write-ahead mode in the database file itself, so this new connection reports
    // what the store had set.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
}

// Two sealings of one value differ (random nonce), so equal values are not visible as equal.
TEST_F(PrefsStores, SealingUsesFreshNonces) {
    secure().SetInt("a", 1);
    secure().SetInt("b", 1);
    const auto path = stores->DatabasePath();
    stores.reset();
    RawDb raw(path);
    // substr counts from 1 in SQLite, so 25 skips the first 24 bytes and compares the rest. Two
    // distinct results for the same value 1 show that the difference is not confined to the
    // leading bytes.
    EXPECT_EQ(raw.Scalar("SELECT count(DISTINCT substr(sealed, 25)) FROM secure"), "2");
}

TEST_F(PrefsStores, NeverLogsKeysOrValues) {
    // Installed before the first write, so that it collects the lines logged while writing,
    // closing, opening and reading. It is declared before the scope object that refers to it and
    // therefore outlives it.
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    secure().SetString("lastColor", "deepPurpleSecretValue");
    Reopen();
    EXPECT_EQ(secure().GetString("lastColor"), "deepPurpleSecretValue");
    const std::string key = ReadFile(stores->KeyFilePath());
    for (const auto& line : sink.Lines()) {
        EXPECT_EQ(line.text.find("deepPurpleSecretValue"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("lastColor"), std::string::npos) << line.text;
        // Looks for 32 bytes of the key file's content, starting at offset 8. If the file were
        // shorter than 8 bytes, substr would throw and the test would fail.
        EXPECT_EQ(line.text.find(key.substr(8, 32)), std::string::npos);
    }
}

TEST_F(PrefsStores, NestedScopesCommitOnceAtTheOutermostEnd) {
    {
        engine::PrefsTransaction outer(*stores);
        plain().SetInt("a", 1);
        {
            // The end of this inner scope leaves the commit to the outer one.
            engine::PrefsTransaction inner(*stores);
            plain().SetInt("b", 2);
            secure().SetInt("c", 3);
        }
        // Reads inside the scope see the writes at once.
        EXPECT_EQ(plain().GetInt("b"), 2);
        EXPECT_EQ(secure().GetInt("c", 0), 3);
        // Removes a key written earlier in the same scope; after the commit the deletion must win,
        // so "a" is absent once reopened.
        plain().DeleteKey("a");
    }
    Reopen();
    EXPECT_FALSE(plain().HasKey("a"));
    EXPECT_EQ(plain().GetInt("b"), 2);
    EXPECT_EQ(secure().GetInt("c", 0), 3);
    // An unmatched end is reported, not fatal.
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // No scope is open here. The call logs one warning and must not upset the nesting count, or
    // the write of "after" would not be committed on its own.
    stores->EndTransaction();
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 1u);
    plain().SetInt("after", 1);
    Reopen();
    EXPECT_EQ(plain().GetInt("after"), 1);
}

// A scope left open when the store closes is not committed: a half group never reaches disk.
TEST_F(PrefsStores, ScopeOpenAtCloseIsDropped) {
    // Written outside the scope, so it is committed by itself and survives the dropped group.
    plain().SetInt("before", 1);
    // Begun by hand because a PrefsTransaction object would end the scope in its destructor, and
    // this test needs it still open when the store closes.
    stores->BeginTransaction();
    plain().SetInt("SavedArray:Int:L:OrderDay0", 3);
    plain().SetInt("SavedArray:Int:OrderDay00", 5);
    {
        // An inner scope that ended commits nothing of its own.
        engine::PrefsTransaction inner(*stores);
        secure().SetInt("Clues", 3);
    }
    // Written after the inner scope ended. Had that end closed the whole group, this value would
    // be committed alone and found after reopening.
    plain().SetInt("SavedArray:Int:OrderDay01", 6);
    {
        // Keeps the log lines of closing with an open scope in this sink; the block ends right
        // after Reopen(), which restores normal logging for the checks.
        engine::MemoryLogSink sink;
        engine::ScopedLogSink scoped(sink);
        Reopen();
    }
    EXPECT_EQ(plain().GetInt("before"), 1);
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:L:OrderDay0"));
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:OrderDay00"));
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:OrderDay01"));
    EXPECT_FALSE(secure().HasKey("Clues"));
}

TEST_F(PrefsStores, ManyKeysReadBackExactly) {
    {
        // One scope turns the 3300 writes into a single commit instead of one for each write.
        engine::PrefsTransaction scope(*stores);
        for (int i = 0; i < 3000; ++i) plain().SetInt("k" + std::to_string(i), i * 7 - 1000);
        for (int i = 0; i < 300; ++i) secure().SetIntArray("CurrentWords" + std::to_string(i), {i, i + 1});
    }
    Reopen();
    // The values run from -1000 to 19993 and differ for each key, so a mix-up of entries shows.
    // ASSERT stops at the first mismatch rather than printing thousands.
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(plain().GetInt("k" + std::to_string(i)), i * 7 - 1000) << i;
    for (int i = 0; i < 300; ++i)
        ASSERT_THAT(secure().GetIntArray("CurrentWords" + std::to_string(i), 1, 99), ElementsAre(i, i + 1));
}

TEST(PrefsMemoryOnly, NoDataFolderKeepsValuesForTheRun) {
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // Default options name no data folder. The store falls back to memory and says so with one
    // notice, while reads, writes and scopes go on working.
    engine::SqlitePreferenceStores stores(engine::PrefsOptions{});
    ASSERT_EQ(stores.Notices().size(), 1u);
    EXPECT_FALSE(stores.Persistent());
    stores.Plain().SetInt("Lang", 2);
    stores.Secure().SetIntArray("CurrentWords1012", {50});
    {
        engine::PrefsTransaction scope(stores);
        stores.Secure().SetInt("Clues", 4);
    }
    EXPECT_EQ(stores.Plain().GetInt("Lang"), 2);
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 4);
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50));
    // Still one notice: the later writes and the scope do not report the missing folder again.
    EXPECT_EQ(stores.Notices().size(), 1u);
}

TEST(PrefsMemoryOnly, QuietMemoryStoreForTests) {
    TempDir dir;
    engine::PrefsOptions options;
    options.dataDirectory = dir.path();
    // Memory is asked for here, not a fallback, so no notice is given, and the data folder set
    // above is ignored.
    options.memoryOnly = true;
    {
        engine::SqlitePreferenceStores stores(options);
        EXPECT_THAT(stores.Notices(), IsEmpty());
        EXPECT_FALSE(stores.Persistent());
        stores.Secure().SetInt("Clues", 4);
        EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 4);
        stores.Secure().DeleteAll();
        EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 10);
    }
    // Checked after the store is destroyed, so that files made on closing would be seen as well.
    // Neither a database nor a key file may appear.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
