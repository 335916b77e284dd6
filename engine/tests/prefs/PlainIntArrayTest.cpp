// Int arrays laid out over plain int entries: one length entry and one entry per element.

#include "PrefsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace prefs_test;
using engine::PlainIntArray;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class PlainArrays : public ::testing::Test {
protected:
    engine::PlainPrefs& plain() { return stores->Plain(); }
    void Reopen() {
        // Closed first on purpose: a plain assignment would run OpenStores while the old stores
        // still hold the same folder.
        stores.reset();
        stores = OpenStores(dir.path());
    }
    // Declared before stores, so the folder exists when they open and is removed only after they
    // have closed.
    TempDir dir;
    std::unique_ptr<engine::SqlitePreferenceStores> stores = OpenStores(dir.path());
};

TEST(PlainArrayKeys, LayoutKeys) {
    EXPECT_EQ(PlainIntArray::LengthKey("OrderDay3"), "SavedArray:Int:L:OrderDay3");
    // The position follows the name with no separator, so element 0 of OrderDay3 ends in 30 and
    // element 316 in 3316.
    EXPECT_EQ(PlainIntArray::ElementKey("OrderDay3", 0), "SavedArray:Int:OrderDay30");
    EXPECT_EQ(PlainIntArray::ElementKey("OrderDay3", 316), "SavedArray:Int:OrderDay3316");
}

TEST_F(PlainArrays, WriteLeavesOneEntryPerElement) {
    PlainIntArray::Write(*stores, "OrderDay3", std::vector<int>{5, 7, 9});
    Reopen();
    EXPECT_EQ(plain().GetInt("SavedArray:Int:L:OrderDay3"), 3);
    EXPECT_EQ(plain().GetInt("SavedArray:Int:OrderDay30"), 5);
    EXPECT_EQ(plain().GetInt("SavedArray:Int:OrderDay31"), 7);
    EXPECT_EQ(plain().GetInt("SavedArray:Int:OrderDay32"), 9);
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:OrderDay33"));
    EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay3"), ElementsAre(5, 7, 9));
}

struct ArrayCase {
    const char* name;
    std::vector<std::vector<int>> writes;  // in order, all under "OrderDay3"
    std::vector<int> expected;
    // A value of -1 means the entry is absent, since -1 is the default passed when it is read
    // back.
    std::vector<std::pair<int, int>> storedElements;  // (position, value) still in the store afterwards
};

// ctest lists the case by its name, not by its bytes.
void PrintTo(const ArrayCase& c, std::ostream* os) { *os << c.name; }

class PlainArrayCases : public PlainArrays, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(PlainArrayCases, ReadsBackWhatTheLastWriteLeft) {
    const ArrayCase& c = GetParam();
    for (const auto& values : c.writes) PlainIntArray::Write(plain(), "OrderDay3", values);
    // The first pass reads through the stores that wrote, the second through reopened ones, so the
    // saved state is checked as well as the live one.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay3"), ElementsAreArray(c.expected));
        // Every write leaves its length entry, an empty array's 0 included.
        if (!c.writes.empty()) {
            EXPECT_EQ(plain().GetInt("SavedArray:Int:L:OrderDay3", -1), static_cast<int>(c.expected.size()));
        }
        for (auto [position, value] : c.storedElements)
            EXPECT_EQ(plain().GetInt(PlainIntArray::ElementKey("OrderDay3", position), -1), value) << position;
        Reopen();
    }
}

// Write replaces the length and the elements it has, and deletes nothing. After {5, 7, 9} and then
// {4}, the length is 1 and position 0 holds 4, while positions 1 and 2 still hold 7 and 9; Read
// stops at the length and returns {4}.
INSTANTIATE_TEST_SUITE_P(
    Layout, PlainArrayCases,
    ::testing::Values(
        ArrayCase{"NeverWritten", {}, {}, {}},
        ArrayCase{"Empty", {{}}, {}, {{0, -1}}},
        ArrayCase{"ShorterOverLongerKeepsStaleTail", {{5, 7, 9}, {4}}, {4}, {{0, 4}, {1, 7}, {2, 9}}},
        ArrayCase{"LongerOverShorter", {{4}, {1, 2, 3}}, {1, 2, 3}, {{2, 3}}},
        ArrayCase{"EmptyOverFullTouchesNoElement", {{5, 7}, {}}, {}, {{0, 5}, {1, 7}}},
        ArrayCase{"Extremes", {{INT_MIN, 0, INT_MAX}}, {INT_MIN, 0, INT_MAX}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Position 1 is left out while the length says 3, so the gap reads as 0 and the later elements
// keep their places.
TEST_F(PlainArrays, MissingElementReadsZero) {
    plain().SetInt("SavedArray:Int:L:OrderDay3", 3);
    plain().SetInt("SavedArray:Int:OrderDay30", 5);
    plain().SetInt("SavedArray:Int:OrderDay32", 9);
    EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay3"), ElementsAre(5, 0, 9));
}

TEST_F(PlainArrays, DamagedLengthReadsEmpty) {
    engine::MemoryLogSink sink;
    engine::ScopedLogSink scoped(sink);
    // A length below zero or above kMaxLength makes the whole array empty; it is not clamped to
    // the nearest valid length.
    for (int length : {-1, INT_MIN, PlainIntArray::kMaxLength + 1, INT_MAX}) {
        plain().SetInt("SavedArray:Int:L:OrderDay3", length);
        EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay3"), IsEmpty()) << length;
    }
    // A length stored as text is not converted, even when the text is a number.
    plain().SetString("SavedArray:Int:L:OrderDay3", "317");
    EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay3"), IsEmpty());
}

// Seven full day orders: 2,226 entries, written in one scope and read back exactly.
TEST_F(PlainArrays, SevenDayOrders) {
    std::vector<std::vector<int>> orders(7);
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < 317; ++i) orders[d].push_back((d * 317 + i * 7) % 2219);
    {
        // The scope ends with this block, before Reopen destroys the stores it refers to.
        engine::PrefsTransaction scope(*stores);
        for (int d = 0; d < 7; ++d) PlainIntArray::Write(plain(), "OrderDay" + std::to_string(d), orders[d]);
    }
    Reopen();
    for (int d = 0; d < 7; ++d)
        EXPECT_THAT(PlainIntArray::Read(plain(), "OrderDay" + std::to_string(d)), ElementsAreArray(orders[d]));
    stores.reset();
    RawDb db(dir / "prefs.db");
    // Seven arrays of 317 elements plus one length entry each: 7 * 318 = 2226. The pattern matches
    // the length keys too, since they share the prefix.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM plain WHERE key LIKE 'SavedArray:Int:%'"), "2226");
}

}  // namespace
