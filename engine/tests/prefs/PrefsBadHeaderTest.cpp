// Saved files damaged in ways found by feeding the stores random bytes: header fields that no
// SQLite writes, rows of a table out of key order. Each is a damaged save, kept whole aside, and
// the game saves again at once, every later write read back at the next launch.

#include "PrefsTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace prefs_test;
using ::testing::HasSubstr;

struct HeaderDamage {
    const char* name;
    std::size_t offset;           // in the file's first page
    std::vector<unsigned char> bytes;
};

void PrintTo(const HeaderDamage& c, std::ostream* os) { *os << c.name; }

class PrefsBadHeader : public ::testing::TestWithParam<HeaderDamage> {};

TEST_P(PrefsBadHeader, IsKeptAsideAndTheNextWritesLast) {
    const HeaderDamage& c = GetParam();
    TempDir dir;
    {
        auto stores = OpenStores(dir.path());
        stores->Plain().SetInt("Lang", 3);
        stores->Secure().SetInt("Clues", 42);
    }
    const auto db = dir.path() / engine::SqlitePreferenceStores::kDatabaseFileName;
    std::string content = ReadFile(db);
    ASSERT_GT(content.size(), c.offset + c.bytes.size());
    for (std::size_t i = 0; i < c.bytes.size(); ++i) content[c.offset + i] = static_cast<char>(c.bytes[i]);
    WriteFile(db, content);

    {
        auto stores = OpenStores(dir.path());
        ASSERT_EQ(stores->Notices().size(), 1u);
        EXPECT_THAT(stores->Notices()[0], HasSubstr("damaged"));
        EXPECT_THAT(stores->Notices()[0], HasSubstr("It was kept as"));
        EXPECT_THAT(stores->Notices()[0], ::testing::Not(HasSubstr("last only until the game closes")));
        stores->Plain().SetInt("Lang", 4);
        stores->Secure().SetInt("Clues", 9);
    }
    // The damaged file is there byte for byte; what was played after it is saved.
    const auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), content);
    auto again = OpenStores(dir.path());
    EXPECT_TRUE(again->Notices().empty()) << again->Notices()[0];
    EXPECT_EQ(again->Plain().GetInt("Lang", 0), 4);
    EXPECT_EQ(again->Secure().GetInt("Clues", 0), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrefsBadHeader,
    ::testing::Values(
        // The schema format number (offset 44) above 4: SQLite says "unsupported file format".
        HeaderDamage{"SchemaFormatAllOnes", 44, {0xff, 0xff, 0xff, 0xff}},
        HeaderDamage{"SchemaFormatFive", 44, {0x00, 0x00, 0x00, 0x05}},
        // Already told as damage before: a header that is not SQLite's, a bad page size.
        HeaderDamage{"NotTheSqliteMagic", 0, {'X', 'Q', 'L'}},
        HeaderDamage{"PageSizeNotAPowerOfTwo", 16, {0x12, 0x34}}),
    [](const auto& info) { return std::string(info.param.name); });

// The page of a table's root (a small table is one leaf page) and where its header starts.
std::size_t RootPageOffset(const std::filesystem::path& db, const char* table, std::size_t pageSize) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(raw);
    EXPECT_GT(page, 1);
    return static_cast<std::size_t>(page - 1) * pageSize;
}

struct OrderDamage {
    const char* name;
    const char* table;
    int first, second;  // the cells whose places are swapped
};

void PrintTo(const OrderDamage& c, std::ostream* os) { *os << c.name; }

class PrefsRowsOutOfOrder : public ::testing::TestWithParam<OrderDamage> {};

TEST_P(PrefsRowsOutOfOrder, AreToldAsDamageAndNoLaterWriteIsLost) {
    const OrderDamage& c = GetParam();
    TempDir dir;
    const std::vector<std::string> secureKeys = {"Clues", "lastColor", "Rated", "DayProgression_1_0"};
    const std::vector<std::string> plainKeys = {"Lang", "notFirstLaunch", "LastAppVersion", "OrderDay0"};
    {
        auto stores = OpenStores(dir.path());
        for (std::size_t i = 0; i < secureKeys.size(); ++i) stores->Secure().SetInt(secureKeys[i], 40 + static_cast<int>(i));
        for (std::size_t i = 0; i < plainKeys.size(); ++i) stores->Plain().SetInt(plainKeys[i], 40 + static_cast<int>(i));
    }
    const auto db = dir.path() / engine::SqlitePreferenceStores::kDatabaseFileName;
    std::string content = ReadFile(db);
    const std::size_t pageSize = 256u * static_cast<unsigned char>(content[16]) + static_cast<unsigned char>(content[17]);
    const std::size_t page = RootPageOffset(db, c.table, pageSize);
    // A leaf page of keys: its header, then one two-byte place per cell, in key order.
    ASSERT_EQ(content[page], 0x0a);
    const std::size_t cells = page + 8;
    for (int k = 0; k < 2; ++k) std::swap(content[cells + 2 * c.first + k], content[cells + 2 * c.second + k]);
    WriteFile(db, content);

    {
        auto stores = OpenStores(dir.path());
        ASSERT_EQ(stores->Notices().size(), 1u);
        EXPECT_THAT(stores->Notices()[0], HasSubstr("damaged"));
        for (std::size_t i = 0; i < secureKeys.size(); ++i) stores->Secure().SetInt(secureKeys[i], 70 + static_cast<int>(i));
        for (std::size_t i = 0; i < plainKeys.size(); ++i) stores->Plain().SetInt(plainKeys[i], 70 + static_cast<int>(i));
    }
    // The damaged file is kept (with its journal, when it had one).
    std::size_t kept = 0;
    for (const auto& path : FilesStartingWith(dir.path(), "prefs.db.damaged-"))
        kept += !path.string().ends_with("-wal") && !path.string().ends_with("-shm");
    EXPECT_EQ(kept, 1u);
    auto again = OpenStores(dir.path());
    EXPECT_TRUE(again->Notices().empty()) << again->Notices()[0];
    for (std::size_t i = 0; i < secureKeys.size(); ++i)
        EXPECT_EQ(again->Secure().GetInt(secureKeys[i], 0), 70 + static_cast<int>(i)) << secureKeys[i];
    for (std::size_t i = 0; i < plainKeys.size(); ++i)
        EXPECT_EQ(again->Plain().GetInt(plainKeys[i], 0), 70 + static_cast<int>(i)) << plainKeys[i];
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrefsRowsOutOfOrder,
    ::testing::Values(OrderDamage{"SecureFirstTwo", "secure", 0, 1}, OrderDamage{"SecureFirstAndLast", "secure", 0, 3},
                      OrderDamage{"PlainFirstTwo", "plain", 0, 1}, OrderDamage{"PlainMiddle", "plain", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
