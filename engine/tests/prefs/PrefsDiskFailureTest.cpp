// A disk that fills up or turns read-only: writes fail without tearing what is saved,
// the run goes on with the values in memory, and the player is told once.

#include "PrefsTestSupport.h"
#include "engine/tests/support/FileSizeLimit.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace prefs_test;
using engine::PlainIntArray;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

using engine_test::FileSizeLimit;

// The step of 7 and the modulus 2219 = 7 * 317 make up to 317 entries distinct, so a misplaced or
// repeated element shows up in a comparison. Order(1) runs 31, 38, ... up to 2215, then wraps to 3
// at i = 313.
std::vector<int> Order(int seed, int n = 317) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back((seed * 31 + i * 7) % 2219);
    return order;
}

void SaveBaseline(engine::SqlitePreferenceStores& stores) {
    stores.Plain().SetInt("Lang", 3);
    PlainIntArray::Write(stores, "OrderDay0", Order(1));
    stores.Secure().SetInt("Clues", 42);
    stores.Secure().SetIntArray("CurrentWords1012", {50, 3, 0});
}

// SaveBaseline never writes OrderDay1, so it must read empty here; a value there means part of
// ChangeEverything reached the file. The fallbacks 10 and 99 differ from the saved values, so a
// lost key cannot pass for a kept one.
void ExpectBaseline(engine::SqlitePreferenceStores& stores) {
    EXPECT_EQ(stores.Plain().GetInt("Lang"), 3);
    EXPECT_THAT(PlainIntArray::Read(stores.Plain(), "OrderDay0"), ElementsAreArray(Order(1)));
    EXPECT_THAT(PlainIntArray::Read(stores.Plain(), "OrderDay1"), IsEmpty());
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 42);
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 3, 0));
}

// What the run does once the disk is full.
void ChangeEverything(engine::SqlitePreferenceStores& stores) {
    {
        engine::PrefsTransaction scope(stores);
        // Shrinks the array from 317 entries to 200; ExpectChanged compares the whole array, so
        // any of the 117 old tail entries still showing would fail it.
        PlainIntArray::Write(stores.Plain(), "OrderDay0", Order(2, 200));
        PlainIntArray::Write(stores.Plain(), "OrderDay1", Order(3));
        stores.Secure().SetInt("Clues", 41);
    }
    stores.Plain().SetInt("Lang", 8);
    stores.Plain().SetString("AppVersion", std::string(20000, 'v'));
    stores.Secure().SetIntArray("CurrentWords1012", {50, 50, 0});
    // The baseline sets neither this key nor notFirstLaunch, so both deletes also cover removing a
    // key that is absent.
    stores.Secure().DeleteKey("GameRated");
    stores.Plain().DeleteKey("notFirstLaunch");
}

void ExpectChanged(engine::SqlitePreferenceStores& stores) {
    EXPECT_EQ(stores.Plain().GetInt("Lang"), 8);
    EXPECT_THAT(PlainIntArray::Read(stores.Plain(), "OrderDay0"), ElementsAreArray(Order(2, 200)));
    EXPECT_THAT(PlainIntArray::Read(stores.Plain(), "OrderDay1"), ElementsAreArray(Order(3)));
    EXPECT_EQ(stores.Secure().GetInt("Clues", 10), 41);
    EXPECT_THAT(stores.Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 50, 0));
}

struct FullDiskCase {
    const char* name;
    // Runs with the size limit already in force and has to hit the failure by itself, because the
    // test checks Persistent() right after it, before ChangeEverything.
    std::function<void(engine::SqlitePreferenceStores&)> firstFailingWrite;
};

// ctest lists the case by its name, not by its bytes.
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, FailedWritesKeepTheSavedStateWholeAndTheRunInMemory) {
    TempDir dir;
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    auto stores = OpenStores(dir.path());
    SaveBaseline(*stores);
    {
        // Opened only after the baseline is saved, and lifted at the closing brace, so the later
        // checks run with room on the disk again.
        FileSizeLimit full(1);
        GetParam().firstFailingWrite(*stores);
        EXPECT_FALSE(stores->Persistent());
        ChangeEverything(*stores);
        ExpectChanged(*stores);
    }
    // One notice and one logged error must cover the first failure and all the writes of
    // ChangeEverything after it. The assert also guards the index on the next line.
    ASSERT_THAT(stores->Notices(), SizeIs(1));
    EXPECT_THAT(stores->Notices()[0], HasSubstr("cannot be saved"));
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 1u);
    // Even with room again, this run stays in memory: nothing half-old, half-new reaches the file.
    stores->Plain().SetInt("Lang", 9);
    EXPECT_EQ(stores->Plain().GetInt("Lang"), 9);
    // Closes the store before the raw connection looks at the file, so the integrity check sees
    // what the run left behind, including anything done on closing.
    stores.reset();

    {
        RawDb raw(dir / "prefs.db");
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
    }
    auto reopened = OpenStores(dir.path());
    EXPECT_THAT(reopened->Notices(), IsEmpty());
    EXPECT_TRUE(reopened->Persistent());
    ExpectBaseline(*reopened);
    // The memory-only state belongs to the run that failed: a fresh store must save again, which
    // the third opening proves by reading 5.
    reopened->Plain().SetInt("Lang", 5);
    reopened.reset();
    EXPECT_EQ(OpenStores(dir.path())->Plain().GetInt("Lang"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FullDisk,
    ::testing::Values(
        FullDiskCase{"SingleWrite", [](auto& s) { s.Plain().SetString("AppVersion", std::string(9000, 'a')); }},
        FullDiskCase{"SecureWrite", [](auto& s) { s.Secure().SetString("lastColor", std::string(9000, 'c')); }},
        FullDiskCase{"ScopeEnd",
                     [](auto& s) {
                         // The scope closes as the lambda returns, still under the limit, so a
                         // failure at its commit is already known when the test asks Persistent().
                         engine::PrefsTransaction scope(s);
                         PlainIntArray::Write(s.Plain(), "OrderDay0", Order(5));
                         PlainIntArray::Write(s.Plain(), "OrderDay1", Order(6));
                     }},
        FullDiskCase{"DeleteAll", [](auto& s) { s.Secure().DeleteAll(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The key file gone on a full disk: no copy of the save is begun that cannot be finished.
TEST(FullDiskWithoutTheKey, LeavesNoEmptyCopyBehind) {
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, so the key file is removed
    // only once nothing has it open.
    SaveBaseline(*OpenStores(dir.path()));
    std::filesystem::remove(dir / "prefs.key");
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // The second start meets whatever the first one left, so a leftover that only appears or piles
    // up on a repeated start is caught too.
    for (int run = 0; run < 2; ++run) {
        FileSizeLimit full(1);
        auto stores = OpenStores(dir.path());
        // Without this the loop below would pass on an empty list and prove nothing.
        ASSERT_THAT(stores->Notices(), ::testing::Not(IsEmpty()));
        for (const auto& notice : stores->Notices()) EXPECT_THAT(notice, ::testing::Not(HasSubstr("A copy")));
        EXPECT_EQ(stores->Plain().GetInt("Lang"), 3);
    }
    // The trailing dot in the prefix keeps prefs.db itself and its -wal and -shm companions out of
    // the match.
    EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.db."), IsEmpty());
}

// Makes a folder read-only for the test: a read-only mount for root, permissions otherwise.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
        // Permission bits do not stop root from writing, so root needs a mount. It is made here,
        // still writable, because mounting hides whatever the folder held: the data must be saved
        // after this point.
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m,mode=0700") == 0;
        }
    }
    ~ReadOnlyFolder() {
        // A lazy detach succeeds even if something still has a file open there, so the parent
        // folder can be removed afterwards.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    // False only for root whose mount was refused, as happens in containers without that right.
    bool usable() const { return mounted_ || ::geteuid() != 0; }
    // Call it once the data is saved and the stores are closed: a remount to read-only is refused
    // while a file is open for writing.
    bool MakeReadOnly() {
        if (mounted_) return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read, ec);
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
        return !ec;
    }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

// A data folder with the baseline saved, to be made read-only.
class ReadOnlyDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running.
        if (!folder.usable()) GTEST_SKIP() << "no way to make a read-only folder here";
        auto stores = OpenStores(data);
        SaveBaseline(*stores);
    }

    static std::filesystem::path Made(const std::filesystem::path& path) {
        std::filesystem::create_directory(path);
        return path;
    }

    // Declaration order matters: the folder must exist before it is mounted on, and destruction in
    // reverse unmounts it before the TempDir goes.
    TempDir dir;
    const std::filesystem::path data = Made(dir / "data");
    ReadOnlyFolder folder{data};
};

TEST_F(ReadOnlyDisk, ReadsWhatIsSavedAndKeepsChangesInMemory) {
    ASSERT_TRUE(folder.MakeReadOnly());
    const auto before = Listing(data);

    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(data);
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("cannot be saved"));
        EXPECT_FALSE(stores->Persistent());
        ExpectBaseline(*stores);
        ChangeEverything(*stores);
        ExpectChanged(*stores);
        // The notice came at opening, before any write; the failed changes must not add a second
        // one.
        EXPECT_THAT(stores->Notices(), SizeIs(1));
    }
    EXPECT_EQ(Listing(data), before);
}

}  // namespace

// A run killed before its journal was folded into the file, then a read-only disk: what the
// journal holds was saved, so it is read too, and nothing is left behind anywhere.
TEST_F(ReadOnlyDisk, ReadsWhatAKilledRunLeftInTheJournal) {
    {
        RawDb raw(data / "prefs.db");
        ASSERT_TRUE(raw.Exec("PRAGMA journal_mode=WAL"));
        // Closing the last connection normally folds the journal into the file and deletes it.
        // With this set, the update stays in prefs.db-wal alone, as after a kill.
        sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_TRUE(raw.Exec("UPDATE plain SET value = 8 WHERE key = 'Lang'"));
    }
    // The store keeps its journal index in memory, so a killed run leaves no -shm file.
    std::filesystem::remove(data / "prefs.db-shm");
    // Guards the premise: with an empty journal the test would no longer cover reading one.
    ASSERT_GT(std::filesystem::file_size(data / "prefs.db-wal"), 0u);
    ASSERT_TRUE(folder.MakeReadOnly());
    const auto before = Listing(data);

    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    {
        auto stores = OpenStores(data);
        ASSERT_THAT(stores->Notices(), SizeIs(1));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("cannot be saved"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr((data / "prefs.db").string()));
        EXPECT_FALSE(stores->Persistent());
        // The main file still holds 3 and only the journal has 8, so ExpectBaseline does not fit
        // here and the other values are checked one by one.
        EXPECT_EQ(stores->Plain().GetInt("Lang"), 8);
        EXPECT_THAT(PlainIntArray::Read(stores->Plain(), "OrderDay0"), ElementsAreArray(Order(1)));
        EXPECT_EQ(stores->Secure().GetInt("Clues", 10), 42);
        EXPECT_THAT(stores->Secure().GetIntArray("CurrentWords1012", 1, 99), ElementsAre(50, 3, 0));
        ChangeEverything(*stores);
        ExpectChanged(*stores);
    }
    EXPECT_EQ(Listing(data), before);
    // The listing covers the data folder only; a working copy put in the system's temporary folder
    // must be gone too once the store is closed.
    EXPECT_THAT(FilesStartingWith(std::filesystem::temp_directory_path(), "velmora-prefs-readonly-"), IsEmpty());
}
