// The built-in French table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/FRlevels.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// The entries the table gives whole, in stored order.
const std::vector<Row> kWhole = {
    {0, {"NOM", "MON"}},
    {17, {"ÉMU", "MUÉ"}},
    {77, {"LION", "LOIN", "LINO"}},
    {94, {"RAME", "AMER", "ARME", "MARE"}},
    {296, {"AIL", "LAI", "LIA"}},
    {672, {"RUSE", "RUES", "SUER", "USER", "URES"}},
    {1046, {"BUREAUCRATIES", "BUREAUCRATISE"}},
    {1056, {"CRUCIVERBISTE", "VERBICRUCISTE"}},
    {1155, {"COMPATRIOTES", "COMPOSTERAIT", "RECOMPOSTAIT"}},
    {1355, {"POUÇONS", "SOUPÇON"}},
    {1957, {"REDIGÉRAI", "RÉDIGERAI", "DIGÉRERAI"}},
    {2130, {"SCARIFIERIONS", "ESCARRIFIIONS", "SACRIFIERIONS"}},
    {2150, {"COMPATRIOTES", "COMPOSTERAIT", "RECOMPOSTAIT"}},
    {2218, {"POSEREZ", "REPOSEZ"}},
};

// Entries the table gives in part: the given words first, in order, and the last word where it is named.
struct Partly {
    // Zero-based position in the table, the same number that failure messages print as the table
    // index.
    int index;
    std::size_t size;
    // Checked as a prefix, so it may stop short of the entry: at index 1051 it names one of eleven
    // words, and the nine between it and the last go unchecked.
    WordSet first;
    // Empty skips the check of the last word. The two- and three-word rows leave it so, because
    // first already names all their words.
    std::string last;
};

const std::vector<Partly> kPartly = {
    {8, 2, {"ROND", "NORD"}, ""},
    {13, 2, {"TOUR", "TROU"}, ""},
    {21, 2, {"USÉ", "SUÉ"}, ""},
    {86, 3, {"EUS", "SUE", "USE"}, ""},
    {161, 2, {"TOURS", "TROUS"}, ""},
    {356, 2, {"TAÏGA", "GAÏTA"}, ""},
    {749, 2, {"BRÛLEURS", "BRÛLURES"}, ""},
    {1249, 2, {"URÉE", "RUÉE"}, ""},
    {1051, 11, {"RATISSES"}, "TRIASSES"},
    // Twelve wanted; the letters make only eleven real words (a waiver of the configuration).
    {2200, 11, {"ENGRAIS"}, "SIGNARE"},
    {2201, 11, {"RAVISES"}, "VIRASSE"},
};

TEST(FrenchTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    ExpectFromLanguageIndex(3, FRlevels::levelConfigArray(), 2219u);
    // Stays 1 however many tests in the same process have read the table before, because a later
    // read hands out the kept table.
    EXPECT_EQ(LevelTables::BuildCount(3), 1);
    EXPECT_TRUE(LevelTables::Has(3));
}

TEST(FrenchTable, HoldsTheGivenEntriesInStoredOrder) {
    const LevelTable& fr = LevelsParameters::GetDatabaseWords(3);
    ASSERT_EQ(fr.size(), 2219u);
    ExpectWhole(fr, kWhole);
    for (const auto& p : kPartly) {
        const WordSet& e = Entry(fr, p.index);
        // Has to be fatal: it ends the test before back() below could be called on an empty entry.
        ASSERT_EQ(e.size(), p.size) << "table index " << p.index;
        ExpectLeading(fr, {{p.index, p.first}});
        if (!p.last.empty()) {
            EXPECT_EQ(e.back(), p.last) << "table index " << p.index;
        }
    }
    // The repeated entry: equal word sets at two places, each its own set.
    EXPECT_EQ(fr[1155], fr[2150]);
    // Equality above compares the words, this compares the addresses, so the two places hold
    // separate sets and not one shared object.
    EXPECT_NE(&fr[1155], &fr[2150]);
}

TEST(FrenchTable, LengthsCountLettersNotBytes) {
    const LevelTable& fr = LevelsParameters::GetDatabaseWords(3);
    ExpectLetters(fr, {{17, 3}, {21, 3}, {86, 3}, {356, 5}, {749, 8}, {1249, 4}, {1355, 7}, {1957, 9}, {1056, 13}, {2130, 13}});
    EXPECT_EQ(Letters("ÉMU"), 3u);
    // É takes two bytes in UTF-8 and M and U one each, so three letters make 2 + 1 + 1 = 4 bytes.
    EXPECT_EQ(std::string("ÉMU").size(), 4u);
    // É and E are different letters: the USÉ and EUS entries are two levels.
    EXPECT_NE(fr[21], fr[86]);
}

// One pass over the table gathers every tally, and the figures are compared after it. The tallies
// include the repeated entry 2150; just the check for repeated words leaves it out.
TEST(FrenchTable, RareLettersStandOnlyWhereTheTableSaysAndNoWordRepeats) {
    const LevelTable& fr = LevelsParameters::GetDatabaseWords(3);
    const std::u32string accents = U"\u00C2\u00C7\u00C8\u00C9\u00CA\u00CE\u00CF\u00DB";  // Â Ç È É Ê Î Ï Û
    // Entry indexes per letter. As a set it keeps an index once, so Ç in both POUÇONS and SOUPÇON
    // still gives {1355}.
    std::map<char32_t, std::set<int>> at;
    std::map<char32_t, int> count;
    std::set<char32_t> characters;
    std::set<std::string> words;
    int accentedWords = 0;
    std::set<int> accentedEntries;
    for (std::size_t t = 0; t < fr.size(); ++t) {
        for (const auto& w : fr[t]) {
            const auto cps = CodePoints(w);
            int accented = 0;
            for (std::size_t i = 0; i < cps.size(); ++i) {
                const char32_t c = cps[i];
                characters.insert(c);
                ++count[c];
                at[c].insert(static_cast<int>(t));
                if (accents.find(c) != std::u32string::npos) ++accented;
                if (c == U'Q') {
                    // The bounds test comes first, so a word ending in Q fails here before the
                    // next letter is looked at.
                    EXPECT_TRUE(i + 1 < cps.size() && cps[i + 1] == U'U') << w;
                }
            }
            EXPECT_LE(accented, 2) << w;
            if (accented > 0) {
                ++accentedWords;
                accentedEntries.insert(static_cast<int>(t));
            }
            // Entry 2150 repeats the three words of 1155, so inserting them again would fail
            // although the repeat is wanted.
            if (t != 2150) {
                EXPECT_TRUE(words.insert(w).second) << w << " stands twice";
            }
        }
    }
    EXPECT_EQ(at[U'\u00C7'], (std::set<int>{1355}));
    EXPECT_EQ(at[U'\u00CF'], (std::set<int>{356}));
    EXPECT_EQ(at[U'\u00DB'], (std::set<int>{749}));
    // The set is ordered, so its first element is the lowest index with an accented word: 17, the
    // entry of ÉMU and MUÉ.
    EXPECT_EQ(*accentedEntries.begin(), 17);
    EXPECT_EQ(count[U'\u00C9'], 1102);
    EXPECT_EQ(count[U'\u00C2'], 72);
    EXPECT_EQ(count[U'\u00C8'], 27);
    EXPECT_EQ(count[U'\u00CA'], 14);
    EXPECT_EQ(count[U'\u00CE'], 9);
    // A word counts once here even with two accents, while count adds one for each accented
    // letter, so this figure is lower than the sum of the letter counts.
    EXPECT_EQ(accentedWords, 1191);
    EXPECT_EQ(accentedEntries.size(), 493u);
    // A to Z without K and W gives 24 letters, and the eight accented ones bring it to 32, so each
    // of these must occur somewhere and nothing else may.
    EXPECT_EQ(characters.size(), 32u);
    EXPECT_EQ(characters.count(U'K') + characters.count(U'W'), 0u);
}

}  // namespace
