// The built-in Norwegian table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/NOlevels.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// The telling rows, words in stored order.
const std::vector<Row> kWhole = {
    {0, {"DEM", "MED"}},
    {77, {"RAV", "ARV", "VAR"}},
    {121, {"PACE", "CAPE"}},
    {134, {"FØLT", "FLØT", "LØFT", "TØFL"}},
    {251, {"DELE", "EDEL", "EDLE", "ELDE", "LEDE"}},
    {307, {"ÅTER", "ÅRET", "RÅTE", "TRÅE", "TÅRE"}},
    {384, {"MODER", "DORME", "DOMER", "DEROM"}},
    {422, {"ABSURD", "BARDUS"}},
    {511, {"BRETTE", "BERTET", "BERETT"}},
    {676, {"FORMIDABEL", "FORMIDABLE"}},
    {690, {"LÅNET", "LÅNTE", "LÅTEN", "NÅTLE", "NÅLTE"}},
    {828, {"ETTER", "ERTET", "RETTE", "TERTE", "TETER", "TREET"}},
    {875, {"ALGE", "LAGE", "EGAL", "GALE", "EGLA", "ELGA", "LEGA"}},
    {980, {"SCHÆFERNE", "SCHÆFEREN"}},
    {1043, {"CANADIEREN", "CANADIERNE"}},
    {1046, {"KANADIERNE", "KANADIEREN"}},
    {1129, {"KRETSE", "SEKRET", "SEKTER", "STEKER", "STERKE", "STREKE", "TERSKE", "TRESKE"}},
    {1166, {"MIDDELALDERNE", "MIDDELALDEREN", "MIDDELALDRENE"}},
    {1169, {"GALLE", "LEGAL"}},
    {1398, {"PIECER", "PIERCE", "RECIPE"}},
    {1400, {"IMPERIER", "EMPIRIER"}},
    {1898, {"KRONE", "EKORN", "KORNE", "KONER", "KROEN"}},
    {2016, {"GRÜNDEREN", "GRÜNDERNE"}},
    {2092, {"KVISER", "SKIVER", "SKREIV", "SKRIVE", "SVIKER", "VIRKES", "VISKER"}},
    {2130, {"GENERASJONER", "REGENERASJON"}},
    {2210, {"ÅRSKALENDEREN", "ÅRSKALENDRENE", "ÅRSKALENDERNE"}},
    {2211, {"KURSE", "SKRUE", "KRUSE", "KURES", "KUSER", "RUSKE", "SKUER", "SKURE", "SUKRE", "UKERS"}},
    {2218, {"ENDRENDE", "DRENENDE"}},
};

TEST(NorwegianTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    // Language index 9 is the number the other tests here pass to GetDatabaseWords. The size of
    // 2219 makes 2218 the last valid table index.
    ExpectFromLanguageIndex(9, NOlevels::levelConfigArray(), 2219u);
}

TEST(NorwegianTable, HoldsTheTellingRowsInStoredOrder) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    // This has to be an ASSERT, because the lines below index the table at fixed places as far as
    // 1041, and a shorter table must end the test before that.
    ASSERT_EQ(no.size(), 2219u);
    ExpectWhole(no, kWhole);
    // Eleven wanted at 1041; the eleventh word of its letters reads as a slur and stays out (a
    // waiver of the configuration). Its words begin with the four the table gives.
    const WordSet& most = no[1041];
    ASSERT_EQ(most.size(), 10u);
    ExpectLeading(no, {{1041, {"GENERT", "TEGNER", "REGENT", "TRENGE"}}});
    // Ten words is the ceiling for an entry, so the one at 1041 is as full as an entry may be.
    for (const auto& e : no) EXPECT_LE(e.size(), 10u);
}

TEST(NorwegianTable, LengthsCountLettersNotBytes) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    // Each pair is a table index and the letters its words must have. ÅRSKALENDEREN at 2210 has 13
    // letters but 14 bytes, so a byte count would fail here.
    ExpectLetters(no, {{307, 4}, {134, 4}, {980, 9}, {2016, 9}, {2210, 13}, {0, 3}});
    EXPECT_EQ(CodePoints("ÅTER").size(), 4u);
    EXPECT_EQ(std::string("ÅTER").size(), 5u);
}

TEST(NorwegianTable, RareLettersStandOnlyWhereTheTableSaysAndNoWordRepeats) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    // These sets hold table indices, so an entry with two such words is recorded once.
    std::set<int> withC, withU;
    int aeEntries = 0, aeWords = 0;
    std::set<std::string> words;
    std::set<std::u32string> letterSets;
    for (std::size_t t = 0; t < no.size(); ++t) {
        bool ae = false;
        for (const auto& w : no[t]) {
            const auto cps = CodePoints(w);
            if (cps.find(U'C') != std::u32string::npos) withC.insert(static_cast<int>(t));
            if (cps.find(U'\u00DC') != std::u32string::npos) withU.insert(static_cast<int>(t));
            if (cps.find(U'\u00C6') != std::u32string::npos) {
                ++aeWords;
                ae = true;
            }
            // The set spans the whole table, so a word fails here if it stands twice in one entry
            // or in two different ones.
            EXPECT_TRUE(words.insert(w).second) << w << " stands twice";
        }
        aeEntries += ae ? 1 : 0;
        // The first word stands for its entry, since the words of an entry share their letters. It
        // also means that no entry may be empty.
        EXPECT_TRUE(letterSets.insert(LetterKey(no[t][0])).second) << "table index " << t << " repeats a letter set";
    }
    EXPECT_EQ(withC, (std::set<int>{121, 980, 1043, 1398}));
    EXPECT_EQ(withU, (std::set<int>{2016}));
    // Entries and words are counted apart: 980 adds one here and two to the words, for SCHÆFERNE
    // and SCHÆFEREN.
    EXPECT_EQ(aeEntries, 20);
    EXPECT_EQ(aeWords, 43);
    EXPECT_EQ(words.size(), 5359u);  // 5360 less the word the waiver at 1041 leaves out
}

}  // namespace
