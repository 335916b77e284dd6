// The built-in Italian table as the game reads it.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/ITlevels.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// Language index under which the game asks for this table; the tests below use it for the words as
// well as for the build count.
constexpr int kItalian = 4;

// The telling rows, words in stored order.
const std::vector<Row> kWhole = {
    {0, {"SUO", "USO"}},
    {43, {"LEVÒ", "VELÒ"}},
    {77, {"ORE", "REO", "ERO"}},
    {105, {"IRE", "ERI", "REI"}},
    {124, {"ARSI", "RASI", "RISA", "SARI"}},
    {870, {"ricusi", "riusci", "sicuri", "scurii"}},
    {979, {"ASPRE", "PERSA", "PRESA", "RASPE", "SAPER", "SERPA", "SPERA"}},
    {981, {"ESPONI", "PENOSI", "PESINO", "SPIONE"}},
    {1000, {"ARDESIE", "SIEDERA", "SEDERAI", "DESIARE", "DESIERA", "DIESARE"}},
    {1054, {"STRARIPASSERO", "TRASPARISSERO", "TRASPIRASSERO"}},
    {1070, {"ESPONI", "PENOSI", "PESINO", "SPIONE"}},
    {1158, {"ATTERRISCANO", "TRASCINATORE", "CONTRARIASTE", "CONTRASTERAI"}},
    {1175, {"MIXER", "REMIX"}},
    {2131, {"SCONNETTERÀ", "SCONTENTERÀ"}},
    {2218, {"PICCOSI", "SPICCIO"}},
};

// Entries the table gives by their words but not whole: these words lead them.
const std::vector<Row> kLeading = {
    {667, {"CIELO", "COLEI", "LICEO", "CELIO"}},
    {950, {"PERDONERÒ", "PONDERERÒ"}},
    {951, {"PERDONERÀ", "PONDERERÀ"}},
    {952, {"PERDONARE", "PONDERARE"}},
    {1534, {"AIUTARE", "AIUTERA"}},
    {1041, {"APRENDO"}},
};

// Returns the indexes of the entries where at least one word holds the letter, at any position.
// Words are decoded first, because À or Ò is two bytes in UTF-8 and could not be compared as one
// char.
std::set<int> EntriesHolding(const LevelTable& table, char32_t letter) {
    std::set<int> out;
    for (std::size_t t = 0; t < table.size(); ++t)
        for (const auto& w : table[t])
            if (CodePoints(w).find(letter) != std::u32string::npos) out.insert(static_cast<int>(t));
    return out;
}

TEST(ItalianTable, ComesFromTheLanguageIndexOnceAndBuildsNoOtherTable) {
    std::map<int, int> before;
    // Taken before the first read of the Italian table, since that read may be what builds it;
    // other tests in the same process may already have built some tables.
    for (int lang = 0; lang < 10; ++lang) before[lang] = LevelTables::BuildCount(lang);
    ExpectFromLanguageIndex(kItalian, ITlevels::levelConfigArray(), 2219u);
    // Other languages must keep the count they had. For Italian, max(before, 1) accepts both a
    // first build here, 0 to 1, and a table built earlier, 1 staying 1.
    for (int lang = 0; lang < 10; ++lang)
        EXPECT_EQ(LevelTables::BuildCount(lang), lang == kItalian ? std::max(before[lang], 1) : before[lang]) << lang;
    // The loop alone would accept an earlier count of 2 that stays 2; this pins the count to
    // exactly one build.
    EXPECT_EQ(LevelTables::BuildCount(kItalian), 1);
}

TEST(ItalianTable, HoldsTheTellingRowsInStoredOrder) {
    const LevelTable& it = LevelsParameters::GetDatabaseWords(kItalian);
    ASSERT_EQ(it.size(), 2219u);
    ExpectWhole(it, kWhole);
    ExpectLeading(it, kLeading);
    // 1041 holds eight words, "APRENDO" first and "RAPENDO" last; the other eight-word entries.
    ASSERT_EQ(Entry(it, 1041).size(), 8u);
    EXPECT_EQ(Entry(it, 1041).back(), "RAPENDO");
    for (std::size_t t = 0; t < it.size(); ++t) {
        // Compared as equality, so it works both ways: these four entries must hold eight words,
        // and an entry not listed must not. The line for seven words does the same for 979.
        const bool eight = t == 1041 || t == 2083 || t == 2084 || t == 2196;
        EXPECT_EQ(it[t].size() == 8, eight) << t;
        EXPECT_EQ(it[t].size() == 7, t == 979) << t;
        EXPECT_GE(it[t].size(), 2u) << t;
    }
    // The repeated entry is the same word set at both places, each its own array.
    EXPECT_EQ(Entry(it, 981), Entry(it, 1070));
    // The words are equal but the addresses differ, so neither place is an alias of the other.
    EXPECT_NE(&Entry(it, 981), &Entry(it, 1070));
}

TEST(ItalianTable, EntryInSmallLettersIsStoredAsWritten) {
    const LevelTable& it = LevelsParameters::GetDatabaseWords(kItalian);
    const WordSet& small = Entry(it, 870);
    ASSERT_EQ(small.size(), 4u);
    for (const auto& w : small) {
        // The loop variable is unsigned char because std::islower is undefined for negative
        // values, which a plain char can hold for bytes beyond ASCII.
        for (unsigned char c : w) EXPECT_TRUE(std::islower(c)) << w;
        EXPECT_EQ(LetterKey(w), LetterKey("ricusi")) << w;
    }
    // Small letters stand nowhere else, and no entry holds these letters in capitals.
    for (std::size_t t = 0; t < it.size(); ++t) {
        if (t == 870) continue;
        // Word 0 stands for its entry here. The key of RICUSI in capitals differs from that of
        // ricusi, so this looks for a second, capital version of entry 870.
        EXPECT_NE(LetterKey(it[t][0]), LetterKey("RICUSI")) << t;
        for (const auto& w : it[t])
            for (char32_t c : CodePoints(w)) EXPECT_FALSE(c >= U'a' && c <= U'z') << t << " " << w;
    }
}

TEST(ItalianTable, LengthsCountLettersNotBytes) {
    const LevelTable& it = LevelsParameters::GetDatabaseWords(kItalian);
    ExpectLetters(it, {{0, 3}, {43, 4}, {950, 9}, {951, 9}, {870, 6}, {1054, 13}, {2131, 11}});
    // À and Ò take two bytes, so a word with one accent has one byte more than letters: PERDONERÀ
    // is 9 letters and 10 bytes. The word ricusi has no accent, and both its figures are 6.
    const struct {
        const char* word;
        std::size_t letters;
        std::size_t bytes;
    } cases[] = {{"LEVÒ", 4, 5}, {"PERDONERÀ", 9, 10}, {"SCONNETTERÀ", 11, 12}, {"ricusi", 6, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(Letters(c.word), c.letters) << c.word;
        EXPECT_EQ(std::string(c.word).size(), c.bytes) << c.word;
    }
}

TEST(ItalianTable, AccentsAndRareLettersStandOnlyWhereTheTableSays) {
    const LevelTable& it = LevelsParameters::GetDatabaseWords(kItalian);
    const auto withA = EntriesHolding(it, U'\u00C0');
    const auto withO = EntriesHolding(it, U'\u00D2');
    EXPECT_EQ(withA, (std::set<int>{951, 1087, 1108, 1111, 1993, 1995, 2131}));
    EXPECT_EQ(withO, (std::set<int>{43, 472, 639, 812, 950, 1120, 1121, 1122, 1124}));
    EXPECT_EQ(EntriesHolding(it, U'X'), (std::set<int>{1175}));
    // An accent stands only as the last letter, and then in every word of the entry.
    int accented = 0;
    for (std::size_t t = 0; t < it.size(); ++t) {
        // True for the entries of either list; the loop below then wants an accent at the end of
        // every word there and of no word elsewhere.
        const bool marked = withA.count(static_cast<int>(t)) || withO.count(static_cast<int>(t));
        for (const auto& w : it[t]) {
            const auto cps = CodePoints(w);
            // Written as k + 1 < size because size() - 1 would wrap to a huge number for an empty
            // word. Each letter but the last must be ASCII.
            for (std::size_t k = 0; k + 1 < cps.size(); ++k) EXPECT_LT(cps[k], 0x80u) << t << " " << w;
            EXPECT_EQ(cps.back() >= 0x80u, marked) << t << " " << w;
            accented += cps.back() >= 0x80u ? 1 : 0;
        }
    }
    // One is added per accented word. Seven entries with À and nine with Ò, at two words each,
    // give 14 + 18 = 32.
    EXPECT_EQ(accented, 14 + 18);
}

TEST(ItalianTable, WordsAndLetterSetsRepeatOnlyInTheRepeatedEntry) {
    const LevelTable& it = LevelsParameters::GetDatabaseWords(kItalian);
    std::set<std::string> words;
    std::set<std::u32string> letterSets;
    std::size_t total = 0;
    for (std::size_t t = 0; t < it.size(); ++t) {
        // Counted before the skip, so the total includes the four words of entry 1070: 5117 in all
        // against 5113 different ones.
        total += it[t].size();
        if (t == 1070) continue;
        for (const auto& w : it[t]) EXPECT_TRUE(words.insert(w).second) << w << " stands twice";
        // Catches what the word check cannot: two entries with different words made of the same
        // letters, which would be one anagram set split over two places. Word 0 gives the key for
        // its entry.
        EXPECT_TRUE(letterSets.insert(LetterKey(it[t][0])).second) << "table index " << t << " repeats a letter set";
    }
    EXPECT_EQ(total, 5117u);
    EXPECT_EQ(words.size(), 5113u);
}

}  // namespace
