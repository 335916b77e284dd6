// A fresh build of a registered table, as the level benchmark takes it: equal to the kept table,
// neither kept nor counted.

#include <gtest/gtest.h>

#include "Scripts/Parameters/LevelTables.h"

namespace {

// Small enough to differ from a built-in table at a glance; its address serves below as the
// builder that overrides language 3.
LevelTable Tiny() { return LevelTable{{"ACT", "CAT"}, {"ARM", "MAR", "RAM"}}; }

TEST(LevelTables, BuildFreshGivesTheRegisteredTableWithoutKeepingIt) {
    int registered = 0;
    for (int language = 0; language < 10; ++language) {
        if (!LevelTables::Has(language)) {
            EXPECT_TRUE(LevelTables::BuildFresh(language).empty()) << language;
            continue;
        }
        ++registered;
        // Read before the count is taken, because this Get may itself build the table and raise
        // the count.
        const LevelTable& kept = LevelTables::Get(language);
        const int builds = LevelTables::BuildCount(language);
        EXPECT_EQ(LevelTables::BuildFresh(language), kept) << language;
        EXPECT_EQ(LevelTables::BuildCount(language), builds) << language;
        // The same address shows that the fresh build did not replace the kept table.
        EXPECT_EQ(&LevelTables::Get(language), &kept) << language;
    }
    // Keeps the loop from passing with hardly any table registered.
    EXPECT_GE(registered, 2);
    for (int outside : {-1, 10}) EXPECT_TRUE(LevelTables::BuildFresh(outside).empty()) << outside;

    const int builds = LevelTables::BuildCount(3);
    // While this object lives, BuildFresh(3) runs Tiny, and the count still does not move.
    LevelTables::ScopedOverride override(3, &Tiny);
    EXPECT_EQ(LevelTables::BuildFresh(3), Tiny());
    EXPECT_EQ(LevelTables::BuildCount(3), builds);
}

}  // namespace
