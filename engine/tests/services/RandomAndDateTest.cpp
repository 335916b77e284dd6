/*
 * Checks the random source's ranges and repeatability, and the weekday and time zone handling of
 * the date sources. The random tests collect numbers through Draws, which moves the source it is
 * given forward, so two lists are equal only if both sources start from the same state. In the
 * date tests FixedDateSource::MakeDate is first checked against known weekdays and then serves as
 * the reference for SystemDateSource.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "TestEnv.h"
#include "engine/services/FixedDateSource.h"
#include "engine/services/MersenneRandomSource.h"
#include "engine/services/SystemDateSource.h"

namespace engine {
namespace {

std::vector<int> Draws(RandomSource& r, int n, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Range(min, max));
    return out;
}

TEST(RandomSource, RangeIncludesMinExcludesMaxAndReachesEveryValue) {
    MersenneRandomSource r(7);
    std::set<int> seen;
    // With five possible values, 2000 draws leave practically no chance of missing one, and the
    // fixed seed makes the outcome the same on each run.
    for (int v : Draws(r, 2000, 3, 8)) {
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(RandomSource, EmptyOrSingleRangesAndExtremes) {
    MersenneRandomSource r(1);
    EXPECT_EQ(r.Range(4, 5), 4);   // one value
    EXPECT_EQ(r.Range(4, 4), 4);   // empty: the minimum, no crash
    EXPECT_EQ(r.Range(9, 2), 9);   // reversed
    // The width of this range, 4294967295, does not fit an int, so computing max - min in int
    // would overflow.
    for (int v : Draws(r, 200, INT_MIN, INT_MAX)) EXPECT_LT(v, INT_MAX);
}

TEST(RandomSource, SeededSourcesAndTheirGeneratorsRepeat) {
    MersenneRandomSource a(99), b(99);
    EXPECT_EQ(Draws(a, 50, 0, 1000), Draws(b, 50, 0, 1000));
    // Both parents have made the same 50 draws by now; a generator taken at different points need
    // not match.
    auto ga = a.NewGenerator();
    auto gb = b.NewGenerator();
    EXPECT_EQ(Draws(*ga, 50, 0, 1000), Draws(*gb, 50, 0, 1000));
    // A generator is a separate stream, not a copy of its parent.
    MersenneRandomSource c(99);
    auto gc = c.NewGenerator();
    EXPECT_NE(Draws(*gc, 50, 0, 1 << 30), Draws(c, 50, 0, 1 << 30));
}

TEST(RandomSource, ClockSeededGeneratorsDiffer) {
    MersenneRandomSource a, b;
    auto g1 = a.NewGenerator();
    auto g2 = a.NewGenerator();
    // Eight draws from about a billion values each make an accidental match negligible.
    EXPECT_NE(Draws(a, 8, 0, 1 << 30), Draws(b, 8, 0, 1 << 30));
    EXPECT_NE(Draws(*g1, 8, 0, 1 << 30), Draws(*g2, 8, 0, 1 << 30));
}

TEST(DateSource, DayOfWeekRunsFromSundayZeroToSaturdaySix) {
    struct Case {
        int y, m, d, dayOfWeek;
    };
    const Case cases[] = {
        {2024, 6, 2, 0},  // Sunday
        {2024, 6, 3, 1},  // Monday
        {2024, 6, 5, 3},  // Wednesday
        {2024, 6, 8, 6},  // Saturday
        {2000, 2, 29, 2}, // leap day, Tuesday
        {1970, 1, 1, 4},  // Thursday
        {2023, 12, 31, 0},
    };
    for (const auto& c : cases) {
        const LocalDate date = FixedDateSource::MakeDate(c.y, c.m, c.d);
        EXPECT_EQ(date.dayOfWeek, c.dayOfWeek) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(FixedDateSource(c.y, c.m, c.d).Today().dayOfWeek, c.dayOfWeek);
    }
    // Days and months out of range must throw, not roll over into 1 March or the next year as
    // mktime would do.
    EXPECT_THROW(FixedDateSource::MakeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(FixedDateSource::MakeDate(2023, 13, 1), std::invalid_argument);
    EXPECT_THROW(FixedDateSource::MakeDate(2023, 0, 1), std::invalid_argument);
}

TEST(DateSource, SystemDateIsTheLocalDateNotTheUtcOne) {
    // 2024-06-01 23:30 UTC, a Saturday; east of Greenwich it is already Sunday.
    const std::time_t instant = 1717284600;
    struct Case {
        const char* tz;
        int day, dayOfWeek;
    };
    // POSIX TZ offsets count westward: "XXX-2" is two hours ahead of UTC, so 23:30 becomes 01:30
    // on the 2nd, while "XXX+5" gives 18:30 on the 1st.
    const Case cases[] = {
        {"UTC0", 1, 6},
        {"XXX-2", 2, 0},  // UTC+2
        {"XXX+5", 1, 6},  // UTC-5
        {"XXX-14", 2, 0},
    };
    for (const auto& c : cases) {
        testing::ScopedEnv tz("TZ", c.tz);
        // Changing the variable is not enough: tzset makes the C library read TZ again.
        tzset();
        const LocalDate date = SystemDateSource([&] { return instant; }).Today();
        EXPECT_EQ(date.year, 2024) << c.tz;
        EXPECT_EQ(date.month, 6) << c.tz;
        EXPECT_EQ(date.day, c.day) << c.tz;
        EXPECT_EQ(date.dayOfWeek, c.dayOfWeek) << c.tz;
        EXPECT_EQ(date.dayOfWeek, FixedDateSource::MakeDate(date.year, date.month, date.day).dayOfWeek);
    }
    // The last ScopedEnv has put TZ back by now, but the C library keeps the last case's zone
    // until it is told to reread it.
    tzset();
}

}  // namespace
}  // namespace engine
