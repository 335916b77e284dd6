// Difficulty profiles of a day and of the level tables, and the clue rewards of surprise levels.

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "Scripts/Parameters/LevelsParameters.h"

namespace {

using LP = LevelsParameters;

TEST(DifficultyProfiles, DayProfileValues) {
    struct Case {
        int level;
        int value;
    };
    // Surprise levels lie at 7 + 11k, so 150 is k = 13 and 315 is k = 28. The last level, 316, is
    // an ordinary one again.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 52}, {18, 53}, {29, 54}, {40, 55},
                          {144, 9}, {150, 59}, {315, 59}, {316, 6}};
    ASSERT_EQ(LP::difficultyProfileDay.size(), 317u);
    for (const Case& c : cases) EXPECT_EQ(LP::difficultyProfileDay[c.level], c.value) << "level " << c.level;
    for (int i = 0; i < 317; ++i) {
        const bool surprise = i >= 7 && (i - 7) % 11 == 0;
        // Works in both directions: a value above 49 marks a surprise level, and no other level
        // may have one. The values 50 and 51 do not occur.
        EXPECT_EQ(LP::difficultyProfileDay[i] > 49, surprise) << "level " << i;
        EXPECT_NE(LP::difficultyProfileDay[i], 50);
        EXPECT_NE(LP::difficultyProfileDay[i], 51);
    }
}

TEST(DifficultyProfiles, TableProfileRunsAndValues) {
    const std::vector<int> table = LP::initialDifficultyProfileWords();
    ASSERT_EQ(table.size(), 2219u);
    struct Case {
        int index;
        int value;
    };
    // Mostly the ends of runs: 0 to 13 hold 1, 77 to 83 hold 52, 2212 to 2218 hold 6. The
    // neighbours 14, 84 and 1057 show where the next run starts.
    const Case cases[] = {{0, 1},      {13, 1},     {14, 2},     {77, 52},    {83, 52},  {84, 3},
                          {1050, 59},  {1056, 59},  {1057, 5},   {2163, 59},  {2211, 59}, {2212, 6}, {2218, 6}};
    for (const Case& c : cases) EXPECT_EQ(table[c.index], c.value) << "index " << c.index;

    // Starts at 1 because the first run has no change in front of it. There are 33 runs but 17
    // different values, so some values come back in later runs.
    int runs = 1;
    for (std::size_t t = 1; t < table.size(); ++t)
        if (table[t] != table[t - 1]) ++runs;
    EXPECT_EQ(runs, 33);
    // Seven days with 29 surprise levels each: 7 x 29 = 203.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](int v) { return v > 49; }), 203);
}

TEST(DifficultyProfiles, TableHoldsEachValueSevenTimesAsOftenAsADay) {
    std::map<int, int> day, table;
    for (int v : LP::difficultyProfileDay) ++day[v];
    for (int v : LP::initialDifficultyProfileWords()) ++table[v];
    // The counts add up to 317: 288 ordinary levels and 29 surprise levels.
    const std::map<int, int> expectedDay = {{1, 2},  {2, 9},  {3, 31}, {4, 37}, {5, 47},  {6, 61},
                                            {7, 55}, {8, 35}, {9, 11}, {52, 1}, {53, 1},  {54, 1},
                                            {55, 3}, {56, 3}, {57, 4}, {58, 8}, {59, 8}};
    EXPECT_EQ(day, expectedDay);
    // Has to come before the loop, since table[value] would insert a missing key. Equal sizes plus
    // the loop also rule out extra values in the table.
    ASSERT_EQ(table.size(), day.size());
    for (const auto& [value, count] : day) EXPECT_EQ(table[value], 7 * count) << "value " << value;
}

TEST(DifficultyProfiles, TableProfileIsANewArrayEachCall) {
    std::vector<int> a = LP::initialDifficultyProfileWords();
    std::vector<int> b = LP::initialDifficultyProfileWords();
    // Both vectors are alive at this point, so different addresses really mean separate storage. A
    // change to a must then reach neither b nor a later call.
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(a, b);
    a[0] = 99;
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(LP::initialDifficultyProfileWords()[0], 1);
}

TEST(DifficultyProfiles, SevenDaysShareOneProfileAndOneRewardArray) {
    for (int d = 0; d < 7; ++d) {
        // Comparing data() proves shared storage rather than equal contents: an edit to the
        // profile applies to the seven days at once.
        EXPECT_EQ(LP::difficultyArray[d].data(), LP::difficultyProfileDay.data()) << "day " << d;
        EXPECT_EQ(LP::difficultyArray[d].size(), 317u);
        EXPECT_EQ(LP::surpriseCluesEarned[d].data(), LP::surpriseEarnedCluesProfileDay.data()) << "day " << d;
        EXPECT_EQ(LP::surpriseCluesEarned[d].size(), 29u);
        EXPECT_EQ(LP::GetMaxLevels(d), 317);
    }
    // A day outside 0 to 6 has to throw instead of reading past the array.
    EXPECT_THROW(LP::GetMaxLevels(7), std::out_of_range);
    EXPECT_THROW(LP::GetMaxLevels(-1), std::out_of_range);
}

TEST(DifficultyProfiles, SurpriseIndexesAndRewards) {
    const std::vector<std::vector<int>> days = LP::GetSurpriseLevelsIndexes();
    ASSERT_EQ(days.size(), 7u);
    std::vector<int> expected;
    // Gives 7, 18, 29 and so on up to 7 + 11 x 28 = 315.
    for (int k = 0; k < 29; ++k) expected.push_back(7 + 11 * k);
    for (const auto& day : days) EXPECT_EQ(day, expected);

    struct Case {
        int k;
        int clues;
    };
    // k counts surprise levels, not levels: k = 8 is level 95. The sum of 69 below guards the
    // rewards not listed here.
    const Case cases[] = {{0, 1}, {1, 2}, {8, 3}, {12, 3}, {14, 2}, {27, 2}, {28, 3}};
    for (const Case& c : cases) EXPECT_EQ(LP::surpriseEarnedCluesProfileDay[c.k], c.clues) << "k " << c.k;
    const auto& rewards = LP::surpriseEarnedCluesProfileDay;
    EXPECT_EQ(std::accumulate(rewards.begin(), rewards.end(), 0), 69);
}

TEST(DifficultyProfiles, LevelConfigHoldsItsValues) {
    LP::levelConfig config(52, {"SERVE", "VERSE"});
    EXPECT_EQ(config.difficulty, 52);
    EXPECT_EQ(config.words, (std::vector<std::string>{"SERVE", "VERSE"}));
}

}  // namespace
