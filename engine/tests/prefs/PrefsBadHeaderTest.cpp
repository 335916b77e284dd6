// Saved files whose header fields hold values no SQLite writes, found by feeding the stores
// random bytes: each is a damaged save, kept whole aside, and the game saves again at once.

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

}  // namespace
