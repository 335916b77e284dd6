// The per-day level orders: drawn on a fresh store, completed when short, kept when saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataTestSupport.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/prefs/PlainIntArray.h"

namespace {

using data_test::GameDataTest;
using Orders = std::vector<std::vector<int>>;

class LevelOrderTest : public GameDataTest {
protected:
    // Reads back what was saved, so comparisons cover storage and not just the drawing.
    Orders Load() { return SaveManager::Instance().LoadLevelOrder(); }
    void Save(const Orders& orders) { SaveManager::Instance().SaveLevelOrder(orders); }
    // Complete orders drawn with another seed, then the generator set back.
    Orders DrawComplete(unsigned seed) {
        // Needs a store without complete orders, since SetLevelOrder leaves complete ones alone
        // and the seed would have no effect.
        Reseed(seed);
        LevelsParameters::SetLevelOrder(1);
        Orders orders = Load();
        // The new generator also sets draws back to zero, and the cleared log lets ChangeLines
        // count from zero.
        Reseed(777);
        devLog_.Clear();
        return orders;
    }
    // The French text means "day to change". One such line is logged for each day whose saved
    // length is not 317.
    int ChangeLines() const {
        int n = 0;
        for (const auto& line : devLog_.Lines())
            if (line.text.starts_with("Jour à changer : ")) ++n;
        return n;
    }
};

// Every table index once, each at a level of the same difficulty value.
void ExpectValidWeek(const Orders& orders) {
    // The table has 7 x 317 = 2219 entries, so a valid week uses up the table exactly, with no
    // index left over or shared between days.
    const std::vector<int> table = LevelsParameters::initialDifficultyProfileWords();
    // An ASSERT in a helper leaves the helper, not the calling test, which carries on after it.
    ASSERT_EQ(orders.size(), 7u);
    std::vector<int> seen(table.size(), 0);
    for (int d = 0; d < 7; ++d) {
        ASSERT_EQ(orders[d].size(), 317u) << "day " << d;
        for (int i = 0; i < 317; ++i) {
            const int t = orders[d][i];
            // Both bounds have to hold before t indexes seen and table; a bad entry would
            // otherwise read and write outside them.
            ASSERT_GE(t, 0);
            ASSERT_LT(t, 2219);
            ++seen[t];
            // The level decides the value: level 7 needs 52, which the table holds at indexes 77
            // to 83, so t has to be one of those seven.
            EXPECT_EQ(table[t], LevelsParameters::difficultyProfileDay[i]) << "day " << d << " level " << i;
        }
    }
    for (std::size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t], 1) << "table index " << t;
}

TEST_F(LevelOrderTest, FreshStoreDrawsAValidWeekForManySeeds) {
    for (unsigned seed : {1u, 2u, 3u, 17u, 99u, 2024u, 65537u, 4000000000u}) {
        // A complete week from the previous seed would be kept, so the store is emptied first.
        services_.prefs->Secure().DeleteAll();
        devLog_.Clear();
        Reseed(seed);
        LevelsParameters::SetLevelOrder(1);
        const Orders orders = Load();
        ExpectValidWeek(orders);
        // One draw per entry, never a redraw.
        EXPECT_EQ(random_->draws, 2219) << "seed " << seed;
        EXPECT_EQ(ChangeLines(), 7);
        EXPECT_TRUE(devLog_.Contains("Jour à changer : 0, taille actuelle 0, taille désirée 317"));
        EXPECT_TRUE(devLog_.Contains("Jour à changer : 6, taille actuelle 0, taille désirée 317"));

        // Difficulty 52 has seven indexes and each day needs one, so the seven days share out 77
        // to 83 completely. Difficulty 1 has fourteen, 0 to 13, for levels 0 and 1 of seven days:
        // 14 different values with 13 as the largest leave no other choice.
        std::set<int> level7, levels01;
        for (int d = 0; d < 7; ++d) {
            level7.insert(orders[d][7]);
            levels01.insert(orders[d][0]);
            levels01.insert(orders[d][1]);
        }
        EXPECT_EQ(level7, (std::set<int>{77, 78, 79, 80, 81, 82, 83}));
        EXPECT_EQ(levels01.size(), 14u);
        EXPECT_EQ(*levels01.rbegin(), 13);
    }
}

TEST_F(LevelOrderTest, OrdersFollowTheGeneratorNotTheLanguage) {
    const Orders a = DrawComplete(5);
    services_.prefs->Secure().DeleteAll();
    const Orders b = DrawComplete(6);
    // Without this check, a drawing that ignored the generator would pass the loop below.
    EXPECT_NE(a, b);
    // The same draws give the same week whatever language asks for it.
    for (int lang : {0, 7, -1}) {
        services_.prefs->Secure().DeleteAll();
        // DrawComplete left another seed in place, so seed 5 has to be set again to repeat the
        // draws behind a.
        Reseed(5);
        LevelsParameters::SetLevelOrder(lang);
        EXPECT_EQ(Load(), a) << "language " << lang;
    }
}

TEST_F(LevelOrderTest, CompleteOrdersAreNeitherDrawnNorWritten) {
    const Orders before = DrawComplete(11);
    // The counts are taken after the set-up, which writes and may draw itself.
    const int writes = stores_->writes;
    const int draws = random_->draws;
    // 42 is no language index; complete orders are left alone for it too.
    for (int lang : {0, 1, 9, 42}) LevelsParameters::SetLevelOrder(lang);
    EXPECT_EQ(stores_->writes, writes);
    EXPECT_EQ(random_->draws, draws);
    EXPECT_EQ(ChangeLines(), 0);
    EXPECT_EQ(Load(), before);
}

TEST_F(LevelOrderTest, AnyChangedDayWritesAllSevenInOneTransaction) {
    const Orders before = DrawComplete(12);
    Orders partial = before;
    // Day 3 keeps 100 entries and lacks 217, the other six days stay complete.
    partial[3].resize(100);
    Save(partial);
    const int writes = stores_->writes;
    const int transactions = stores_->transactions;
    const int outside = stores_->writesOutsideTransaction;

    LevelsParameters::SetLevelOrder(1);
    // 7 x 318 = 2226 writes: one for each of the 317 entries of a day and one more per day. The
    // six unchanged days are written again as well.
    EXPECT_EQ(stores_->writes - writes, 7 + 7 * 317);
    EXPECT_EQ(stores_->transactions - transactions, 1);
    EXPECT_EQ(stores_->writesOutsideTransaction, outside);
    EXPECT_EQ(ChangeLines(), 1);
    EXPECT_TRUE(devLog_.Contains("Jour à changer : 3, taille actuelle 100, taille désirée 317"));

    const Orders after = Load();
    // Being rewritten must not alter the other days, and the 100 entries kept for day 3 stay in
    // front.
    for (int d = 0; d < 7; ++d)
        if (d != 3) {
            EXPECT_EQ(after[d], before[d]) << "day " << d;
        }
    EXPECT_TRUE(std::equal(partial[3].begin(), partial[3].end(), after[3].begin()));
    ExpectValidWeek(after);
}

TEST_F(LevelOrderTest, SavedPartialDayKeepsItsEntriesAndGainsFreeOnes) {
    for (unsigned seed : {21u, 22u, 23u, 24u, 25u}) {
        services_.prefs->Secure().DeleteAll();
        Orders orders = DrawComplete(seed);
        orders[2].resize(151);
        const std::vector<int> kept = orders[2];
        Save(orders);
        // A seed other than the drawing one, so the new entries do not simply repeat the ones cut
        // off.
        Reseed(seed * 31);
        LevelsParameters::SetLevelOrder(4);
        // 317 - 151 = 166 entries are missing, and each takes one draw. The count started at zero
        // with Reseed.
        EXPECT_EQ(random_->draws, 166);
        const Orders after = Load();
        ASSERT_EQ(after[2].size(), 317u);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), after[2].begin()));
        ExpectValidWeek(after);
    }
}

TEST_F(LevelOrderTest, LongDayIsLoggedNotDrawnNotShortened) {
    Orders orders = DrawComplete(31);
    // One entry is a duplicate and 5000 lies outside the table of 2219. Both survive, because a
    // day that is too long gets a log line and nothing else.
    orders[5].push_back(orders[5][0]);
    orders[5].push_back(5000);
    Save(orders);
    const int draws = random_->draws;
    LevelsParameters::SetLevelOrder(1);
    EXPECT_EQ(random_->draws, draws);
    EXPECT_EQ(ChangeLines(), 1);
    EXPECT_TRUE(devLog_.Contains("Jour à changer : 5, taille actuelle 319, taille désirée 317"));
    EXPECT_EQ(Load(), orders);
}

// Saved orders that break the profile can leave no free index of a needed value: the day stops
// there with a logged error instead of drawing for ever. Saved entries stay as they are.
TEST_F(LevelOrderTest, DamagedSavedOrdersNeverHang) {
    struct Case {
        const char* what;
        Orders saved;
        const char* logged;  // null: nothing runs short and every day is completed
    };
    Orders misplaced(7);
    // Level 2 needs difficulty 2 but holds one of 77 to 83. Together the seven days use up these
    // indexes, so level 7 finds none free.
    for (int d = 0; d < 7; ++d) misplaced[d] = {2, 3, 77 + d};  // the value-52 indexes sit at level 2
    Orders hoarding(7);
    // With 0 to 13 taken by day 0, the other days cannot fill even level 0.
    for (int t = 0; t < 14; ++t) hoarding[0].push_back(t);  // day 0 holds all fourteen value-1 indexes
    Orders garbage(7);
    // None of these numbers is a table index, so no index counts as taken. Each day lacks 314
    // entries, 7 x 314 = 2198 draws, and can be completed.
    for (int d = 0; d < 7; ++d) garbage[d] = {-5, 100000, 1 << 30};
    const Case cases[] = {
        {"misplaced entries", misplaced, "no free table index of difficulty 52 for level 7"},
        {"a day holding the other days' indexes", hoarding, "no free table index of difficulty 1 for level 0"},
        {"entries that are not table indexes", garbage, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.prefs->Secure().DeleteAll();
        Save(c.saved);
        log_.Clear();
        Reseed(3);
        LevelsParameters::SetLevelOrder(1);
        // The limit of one draw per table entry is what shows that a shortage does not lead to
        // repeated drawing.
        EXPECT_LE(random_->draws, 2219);
        const Orders after = Load();
        const std::vector<int> table = LevelsParameters::initialDifficultyProfileWords();
        // Starts with the saved entries, where duplicates merge. A failed insert below therefore
        // means that a new entry repeats a saved or an earlier new one.
        std::set<int> drawn;
        for (const auto& day : c.saved) drawn.insert(day.begin(), day.end());
        for (int d = 0; d < 7; ++d) {
            ASSERT_GE(after[d].size(), c.saved[d].size());
            EXPECT_TRUE(std::equal(c.saved[d].begin(), c.saved[d].end(), after[d].begin())) << "day " << d;
            // Checks start after the saved part, whose entries may break the profile and must
            // stay.
            for (std::size_t i = c.saved[d].size(); i < after[d].size(); ++i) {
                EXPECT_EQ(table[after[d][i]], LevelsParameters::difficultyProfileDay[i]);
                EXPECT_TRUE(drawn.insert(after[d][i]).second) << "taken twice: " << after[d][i];
            }
            if (!c.logged) {
                EXPECT_EQ(after[d].size(), 317u);
            }
        }
        if (c.logged) {
            EXPECT_TRUE(log_.Contains(c.logged));
        } else {
            EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
        }
    }
}

TEST_F(LevelOrderTest, GetDatabaseWordsOfAnUnknownLanguageIsEmptyAndLogged) {
    // Values just outside the range 0 to 9 and one far away. Each call logs one error and still
    // returns a usable empty table.
    for (int lang : {-1, 10, 1000}) {
        log_.Clear();
        EXPECT_TRUE(LevelsParameters::GetDatabaseWords(lang).empty()) << lang;
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u) << lang;
    }
    // Any language whose table is not registered in this build.
    for (int lang = 0; lang < 10; ++lang) {
        if (LevelTables::Has(lang)) {
            // Equal addresses show that a registered table is returned by reference and not copied
            // per call.
            EXPECT_EQ(&LevelsParameters::GetDatabaseWords(lang), &LevelsParameters::GetDatabaseWords(lang));
            continue;
        }
        log_.Clear();
        EXPECT_TRUE(LevelsParameters::GetDatabaseWords(lang).empty()) << lang;
        EXPECT_TRUE(log_.Contains("No level table for language " + std::to_string(lang)));
    }
}

}  // namespace
