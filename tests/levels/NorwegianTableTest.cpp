// The built-in Norwegian table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/NOlevels.h"

namespace {

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

struct Row {
    int index;
    WordSet words;
};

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
    const LevelTable& first = LevelsParameters::GetDatabaseWords(9);
    EXPECT_EQ(&first, &LevelsParameters::GetDatabaseWords(9));
    EXPECT_EQ(&first, &NOlevels::levelConfigArray());
    EXPECT_EQ(first.size(), 2219u);
}

TEST(NorwegianTable, HoldsTheTellingRowsInStoredOrder) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    ASSERT_EQ(no.size(), 2219u);
    for (const auto& row : kWhole) EXPECT_EQ(no[static_cast<std::size_t>(row.index)], row.words) << "table index " << row.index;
    // The eleven words of 1041 begin with the four the table gives.
    const WordSet& most = no[1041];
    ASSERT_EQ(most.size(), 11u);
    EXPECT_EQ(WordSet(most.begin(), most.begin() + 4), (WordSet{"GENERT", "TEGNER", "REGENT", "TRENGE"}));
    for (const auto& e : no) EXPECT_LE(e.size(), &e == &most ? 11u : 10u);
}

TEST(NorwegianTable, LengthsCountLettersNotBytes) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    const struct {
        int index;
        std::size_t letters;
    } cases[] = {{307, 4}, {134, 4}, {980, 9}, {2016, 9}, {2210, 13}, {0, 3}};
    for (const auto& c : cases)
        for (const auto& w : no[static_cast<std::size_t>(c.index)]) EXPECT_EQ(Decode(w).size(), c.letters) << c.index << " " << w;
    EXPECT_EQ(Decode("ÅTER").size(), 4u);
    EXPECT_EQ(std::string("ÅTER").size(), 5u);
}

TEST(NorwegianTable, RareLettersStandOnlyWhereTheTableSaysAndNoWordRepeats) {
    const LevelTable& no = LevelsParameters::GetDatabaseWords(9);
    std::set<int> withC, withU;
    int aeEntries = 0, aeWords = 0;
    std::set<std::string> words;
    std::set<std::u32string> letterSets;
    for (std::size_t t = 0; t < no.size(); ++t) {
        bool ae = false;
        for (const auto& w : no[t]) {
            const auto cps = Decode(w);
            if (cps.find(U'C') != std::u32string::npos) withC.insert(static_cast<int>(t));
            if (cps.find(U'\u00DC') != std::u32string::npos) withU.insert(static_cast<int>(t));
            if (cps.find(U'\u00C6') != std::u32string::npos) {
                ++aeWords;
                ae = true;
            }
            EXPECT_TRUE(words.insert(w).second) << w << " stands twice";
        }
        aeEntries += ae ? 1 : 0;
        auto key = Decode(no[t][0]);
        std::sort(key.begin(), key.end());
        EXPECT_TRUE(letterSets.insert(key).second) << "table index " << t << " repeats a letter set";
    }
    EXPECT_EQ(withC, (std::set<int>{121, 980, 1043, 1398}));
    EXPECT_EQ(withU, (std::set<int>{2016}));
    EXPECT_EQ(aeEntries, 20);
    EXPECT_EQ(aeWords, 43);
    EXPECT_EQ(words.size(), 5360u);
}

}  // namespace
