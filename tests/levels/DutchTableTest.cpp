// The built-in Dutch table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/NLlevels.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// Entries the table gives whole, words in stored order.
const std::vector<Row> kWhole = {
    {0, {"DIK", "KID"}},
    {37, {"ACT", "CAT"}},
    {77, {"EEN", "ENE", "NEE"}},
    {253, {"ROMAN", "MANOR"}},
    {396, {"SPIJL", "SLIJP", "SJILP"}},
    {1161, {"AANBIEDER", "AARDBEIEN", "BEDIENAAR", "BEDRAAIEN", "BEIAARDEN", "AANBREIDE"}},
    {1168, {"DECOMPRIMEREN", "COMPRIMEERDEN", "COMPRIMERENDE"}},
    {1169, {"BIJNA", "NABIJ"}},
    {1983, {"STATEMENT", "TESTAMENT"}},
    {2094, {"LENTSE", "LENTES", "LESTEN", "NESTEL", "NETELS", "SLETEN", "STELEN"}},
    {2218, {"SJOFEL", "SLOFJE"}},
};

// Entries of which the table gives some words; these stand first, in this order.
const std::vector<Row> kLeading = {
    {2, {"TOL", "LOT"}},
    {267, {"ACRYL", "LYCRA"}},
    {322, {"QUOTE", "TOQUE"}},
    {699, {"PESO", "OEPS", "POES", "POSE", "SOEP", "EPOS"}},
    {891, {"BLOEDDEN", "BLOEDEND"}},
    {1057, {"AMALGAAM", "AMALGAMA"}},
    {1393, {"KIJVEN", "VINKJE"}},
    {1530, {"LAXEREN", "RELAXEN"}},
    {1941, {"GEKETENDE", "GETEKENDE"}},
    {1995, {"TYPEERDEN", "TYPERENDE"}},
    {2205, {"ASSIMILEERDEN", "ISLAMISEERDEN"}},
    {2206, {"AUTORISEERDEN", "AUTORISERENDE"}},
    {2211, {"CONFIDENTIEEL", "CONFIDENTIELE"}},
};

TEST(DutchTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    ExpectFromLanguageIndex(8, NLlevels::levelConfigArray(), 2219u);
}

TEST(DutchTable, HoldsTheGivenRowsInStoredOrder) {
    const LevelTable& nl = LevelsParameters::GetDatabaseWords(8);
    ASSERT_EQ(nl.size(), 2219u);
    ExpectWhole(nl, kWhole);
    ExpectLeading(nl, kLeading);
    // 1161 holds the most letters of any entry: six words of nine.
    for (std::size_t t = 0; t < nl.size(); ++t)
        if (t != 1161) EXPECT_LT(nl[t].size() * nl[t][0].size(), 54u) << t;
    // Six wanted at 1117; two words of its letters are sex slang and stay out (a waiver of the
    // configuration). Its words begin with GELOVEND and end with GEVLODEN.
    ASSERT_EQ(nl[1117].size(), 5u);
    EXPECT_EQ(nl[1117].front(), "GELOVEND");
    EXPECT_EQ(nl[1117].back(), "GEVLODEN");
}

TEST(DutchTable, PlainCapitalsIjAsTwoLettersAndRareLettersInPlace) {
    const LevelTable& nl = LevelsParameters::GetDatabaseWords(8);
    const std::set<int> ijApart = {36, 231, 396, 639, 698, 763, 1196, 1203, 1354, 1393, 1509, 1620, 1784, 2097};
    std::set<int> apart, withQ, withX, withY;
    std::set<std::string> words;
    for (std::size_t t = 0; t < nl.size(); ++t) {
        int together = 0;
        for (const auto& w : nl[t]) {
            for (char c : w) ASSERT_TRUE(c >= 'A' && c <= 'Z') << t << " " << w;  // no accents, no lower case
            together += w.find("IJ") != std::string::npos ? 1 : 0;
            if (w.find('Q') != std::string::npos) withQ.insert(static_cast<int>(t));
            if (w.find('X') != std::string::npos) withX.insert(static_cast<int>(t));
            if (w.find('Y') != std::string::npos) withY.insert(static_cast<int>(t));
            EXPECT_TRUE(words.insert(w).second) << w << " stands twice";
        }
        if (together > 0 && together < static_cast<int>(nl[t].size())) apart.insert(static_cast<int>(t));
    }
    EXPECT_EQ(apart, ijApart);
    EXPECT_EQ(withQ, (std::set<int>{322}));
    EXPECT_EQ(withX, (std::set<int>{1530}));
    EXPECT_EQ(withY, (std::set<int>{267, 1995}));
    EXPECT_EQ(words.size(), 5165u);  // 5166 less the word the waiver at 1117 leaves out
    // IJ takes two tiles: SPIJL has five letters.
    for (const auto& w : nl[396]) EXPECT_EQ(w.size(), 5u) << w;
}

}  // namespace
