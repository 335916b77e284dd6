// The built-in English and German tables as the game reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <utf8.h>

#include "Scripts/Parameters/ALlevels.h"
#include "Scripts/Parameters/ENlevels.h"
#include "Scripts/Parameters/ESlevels.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/LevelText.h"

namespace {

// The utf8 library throws on malformed UTF-8, so a damaged word ends the test with an exception
// instead of being miscounted.
std::u32string CodePoints(const std::string& s) { return utf8::utf8to32(s); }

// Returns the letters themselves in sorted order, not their number. Two words are anagrams exactly
// when the results are equal: ACT and CAT both give ACT.
std::u32string Letters(const std::string& word) {
    auto cps = CodePoints(word);
    std::sort(cps.begin(), cps.end());
    return cps;
}

// The words are a whole entry when passed to ExpectQuoted, but just the leading words in the
// Spanish list of rows given in part.
struct Quoted {
    int index;
    WordSet words;
};

// Compares whole entries, so a missing word, an extra word or another order fails. The lookup uses
// at(), which throws for an index past the end rather than reading there.
void ExpectQuoted(const LevelTable& table, const std::vector<Quoted>& rows) {
    for (const auto& q : rows) EXPECT_EQ(table.at(static_cast<std::size_t>(q.index)), q.words) << "table index " << q.index;
}

// Every entry: 2 to 12 distinct words of one length of 3 to 13 code points, anagrams of word 0, letters of the alphabet.
void ExpectShape(const LevelTable& table, const std::u32string& alphabet) {
    for (std::size_t t = 0; t < table.size(); ++t) {
        const WordSet& e = table[t];
        // Fatal because e[0] is read just below. In a helper it returns from the helper alone, so
        // the entries after a bad one go unchecked while the calling test carries on.
        ASSERT_GE(e.size(), 2u) << t;
        ASSERT_LE(e.size(), 12u) << t;
        // Word 0 gives the key, and comparing each word with it once is enough to show that all
        // the words are anagrams of one another.
        const auto key = Letters(e[0]);
        for (const auto& w : e) {
            const auto cps = CodePoints(w);
            EXPECT_EQ(cps.size(), key.size()) << t << " " << w;
            EXPECT_GE(cps.size(), 3u) << t;
            EXPECT_LE(cps.size(), 13u) << t;
            EXPECT_EQ(Letters(w), key) << t << " " << w;
            // Also turns away small letters, spaces and accents not listed in the alphabet, since
            // the comparison is by exact code point.
            for (char32_t c : cps) EXPECT_NE(alphabet.find(c), std::u32string::npos) << t << " " << w;
            EXPECT_EQ(std::count(e.begin(), e.end(), w), 1) << t << " " << w;
        }
    }
}

TEST(LevelTables, EachLanguageBuildsOnceAndHandsOutTheSameTable) {
    for (int language : {0, 1}) {
        const LevelTable& first = LevelTables::Get(language);
        const LevelTable& second = LevelTables::Get(language);
        // Comparing addresses and not contents is what shows that the second call did not build or
        // copy a table.
        EXPECT_EQ(&first, &second) << language;
        EXPECT_EQ(first.size(), 2219u) << language;
    }
    // The per-language accessor must hand out the same object as the lookup by index, so there is
    // one table in memory for both ways in.
    EXPECT_EQ(&ENlevels::levelConfigArray(), &LevelTables::Get(1));
    EXPECT_EQ(&ALlevels::levelConfigArray(), &LevelTables::Get(0));
    EXPECT_NE(&LevelTables::Get(0), &LevelTables::Get(1));
}

TEST(LevelTables, EnglishEdgeCases) {
    const LevelTable& en = LevelTables::Get(1);
    ASSERT_EQ(en.size(), 2219u);
    ExpectQuoted(en, {{0, {"ACT", "CAT"}},
                      {1, {"ADD", "DAD"}},
                      {2089, {"PALEST", "PASTEL", "PETALS", "PLATES", "PLEATS", "STAPLE", "SEPTAL", "TEPALS", "PALETS"}},
                      {2207, {"LONGITUDES", "SINGLEDOUT", "UNGODLIEST"}},
                      {2217, {"DETER", "TREED"}},
                      {2218, {"COOPS", "SCOOP"}}});
    ExpectShape(en, U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int t = 0; t <= 13; ++t) {
        EXPECT_EQ(en[static_cast<std::size_t>(t)].size(), 2u) << t;
        // size() counts bytes, which equals letters here because ExpectShape has just held the
        // English words to A to Z.
        EXPECT_EQ(en[static_cast<std::size_t>(t)][0].size(), 3u) << t;
    }
    for (int t = 1155; t <= 1168; ++t) {
        const auto& e = en[static_cast<std::size_t>(t)];
        EXPECT_EQ(e.size(), 2u) << t;
        EXPECT_GE(e[0].size(), 10u) << t;
        EXPECT_LE(e[0].size(), 13u) << t;
    }
    for (int t = 1897; t <= 1903; ++t) {
        EXPECT_GE(en[static_cast<std::size_t>(t)].size(), 5u) << t;
        EXPECT_LE(en[static_cast<std::size_t>(t)].size(), 7u) << t;
    }
    std::size_t most = 0;
    // Finds the size of the largest entry but not how many reach it; the nine quoted words at 2089
    // show that at least one does.
    for (const auto& e : en) most = std::max(most, e.size());
    EXPECT_EQ(most, 9u);
    EXPECT_EQ(std::count(en[2207].begin(), en[2207].end(), "SINGLEDOUT"), 1);
    // No word stands in two entries.
    std::vector<std::string> all;
    for (const auto& e : en) all.insert(all.end(), e.begin(), e.end());
    // Sorting brings equal words next to each other, so adjacent_find finds a repeat wherever the
    // two copies stood in the table.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // 5309 wanted: two entries hold one word fewer where an offensive word left (waivers of the configuration).
    EXPECT_EQ(all.size(), 5307u);
}

TEST(LevelTables, GermanQuotedRowsAndUmlauts) {
    const LevelTable& de = LevelTables::Get(0);
    ASSERT_EQ(de.size(), 2219u);
    ExpectQuoted(de, {{0, {"EIN", "NIE"}},
                      {1, {"HIN", "IHN"}},
                      {2, {"ENG", "GEN"}},
                      {7, {"GEIL", "IGEL"}},
                      {17, {"ORT", "TOR", "ROT"}},
                      {20, {"HÖR", "ÖHR"}},
                      {77, {"HELM", "LEHM", "MEHL"}},
                      {84, {"BEIL", "BLEI", "LEIB", "LIEB"}},
                      {986, {"BIETER", "BEREIT", "BERIET", "BREITE", "TRIEBE", "TREIBE", "RIEBET", "BRIETE", "REIBET"}},
                      {1055, {"INNERDEUTSCHE", "UNTERSCHEIDEN", "UNTERSCHIEDEN"}},
                      {1167, {"ZIMMERMÄDCHEN", "MÄDCHENZIMMER"}},
                      {2218, {"EIFERSUCHT", "SCHUFTEREI"}}});
    // The alphabet leaves out Q and adds Ä, Ö and Ü, so a word with Q or ß would fail.
    ExpectShape(de, U"ABCDEFGHIJKLMNOPRSTUVWXYZ\u00C4\u00D6\u00DC");
    EXPECT_EQ(CodePoints(de[20][0]).size(), 3u);  // one tile for the umlaut
    // The quoted rows' notes: what stands before them.
    for (std::size_t t = 0; t < 17; ++t) EXPECT_EQ(de[t].size(), 2u) << t;
    for (std::size_t t = 0; t < 84; ++t) EXPECT_LE(de[t].size(), 3u) << t;
    for (std::size_t t = 0; t < 1055; ++t) EXPECT_LE(CodePoints(de[t][0]).size(), 12u) << t;
    // No letter beyond ASCII may stand before entry 20, which makes HÖR and ÖHR the first words
    // with an umlaut.
    for (std::size_t t = 0; t < 20; ++t)
        for (const auto& w : de[t])
            for (char32_t c : CodePoints(w)) EXPECT_LT(c, 0x80u) << t << " " << w;
    // Bytes can stand for letters here because the loop above has covered these entries as plain
    // ASCII. Indexes 0 to 6 have three letters, and 7 to 13 have four, starting with GEIL.
    for (std::size_t t = 0; t < 14; ++t) EXPECT_EQ(de[t][0].size(), t < 7 ? 3u : 4u) << t;
    std::size_t nine = 0;
    // Together with the quoted row at 986, which has nine words, a result of 1 means that no other
    // entry is that large.
    for (const auto& e : de) nine += e.size() == 9 ? 1 : 0;
    EXPECT_EQ(nine, 1u);
}

TEST(LevelTables, SpanishRowsAsTheGameReadsThem) {
    std::vector<int> before;
    // Taken before the first read of the Spanish table, which may build it. Afterwards language 2
    // is compared with 1 and not with its old count plus one, so the test also holds when another
    // test has read the table already.
    for (int lang = 0; lang < 10; ++lang) before.push_back(LevelTables::BuildCount(lang));
    const LevelTable& es = LevelsParameters::GetDatabaseWords(2);
    EXPECT_EQ(&es, &LevelsParameters::GetDatabaseWords(2));
    EXPECT_EQ(&es, &ESlevels::levelConfigArray());
    // One build of this table, and none of another.
    for (int lang = 0; lang < 10; ++lang) EXPECT_EQ(LevelTables::BuildCount(lang), lang == 2 ? 1 : before[static_cast<std::size_t>(lang)]) << lang;
    ASSERT_EQ(es.size(), 2219u);
    ExpectQuoted(es, {{0, {"AUN", "UNA"}},
                      {12, {"LÍE", "LEÍ"}},
                      {14, {"DES", "SED"}},
                      {44, {"CEGÓ", "GOCÉ"}},
                      {52, {"CAÑI", "CIÑA"}},
                      {77, {"GOTA", "TOGA", "GATO"}},
                      {84, {"CAJA", "JACA"}},
                      {114, {"HOCÉ", "ECHÓ"}},
                      {215, {"SOLÍA", "OLÍAS"}},
                      {216, {"LOÁIS", "OLÁIS"}},
                      {308, {"ABRO", "OBRA", "RABO", "ROBA", "BROA"}},
                      {360, {"ASILO", "ALISO", "LIOSA"}},
                      {511, {"BABEARA", "RABEABA"}},
                      {523, {"AISLÓ", "ALISÓ", "SALIÓ", "ASILÓ"}},
                      {689, {"CREACIÓN", "REACCIÓN"}},
                      {693, {"ACOPARÁ", "APOCARÁ", "OPACARÁ"}},
                      {842, {"PIONEROS", "PRESIONO"}},
                      {868, {"CACHAMOS", "CAMOCHAS"}},
                      {985, {"ANCORE", "CRANEO", "NECORA", "ARENCO", "CARENO", "CARNEO", "CONREA", "COREAN", "ENARCO", "ENCARO", "ENROCA"}},
                      {987, {"BARRENAD", "DERRABAN", "BARDAREN"}},
                      {1043, {"ABISELEMOS", "SILABEEMOS", "EMBOLASEIS"}},
                      {1048, {"ARDIENTEMENTE", "RETENIDAMENTE"}},
                      {1054, {"CERTIFICACIÓN", "RECTIFICACIÓN"}},
                      {1082, {"PIONEROS", "PRESIONO"}},
                      {1513, {"CAUSÓ", "ACUSÓ", "SAÚCO"}},
                      {1895, {"CATRE", "TERCA", "CRETA", "RECTA", "TRACE", "CETRA"}},
                      {1934, {"REPRIMÍAS", "REPRIMÁIS"}},
                      {2218, {"ATACADAS", "ATASCADA", "ACATADAS"}}});
    // Rows given in part: their words lead the entry in this order.
    const std::vector<Quoted> leading = {{17, {"CASA", "SACA"}},
                                         {28, {"TIRÓ", "TRIÓ"}},
                                         {32, {"MIRO", "RIMO"}},
                                         {33, {"MIRÓ", "RIMÓ"}},
                                         {45, {"GOCE"}},
                                         {904, {"CÁMARAS", "MÁSCARA", "MASACRÁ", "MASCARÁ"}},
                                         {921, {"VOLANTE", "VOLTEAN", "VENTOLA", "LEVANTO"}},
                                         {1058, {"OÍR", "RÍO", "ROÍ"}},
                                         {1095, {"AÑADAMOS"}},
                                         {1168, {"CUADRILÁTERAS", "DESARTICULARÁ"}},
                                         {1268, {"CÓSMICA", "CÓMICAS"}},
                                         {1295, {"TÓPICOS", "ÓPTICOS"}},
                                         {1361, {"DISIPÁ", "PIDÁIS"}},
                                         {1785, {"REATARÁN"}},
                                         {1818, {"ORDEÑASTE"}},
                                         {2200, {"RAQUETAS", "RASQUETA", "ARQUETAS", "ATRAQUES", "TAQUERAS", "TARASQUE", "TASQUEAR"}},
                                         {2209, {"CLARIFICASEIS", "CLASIFICAREIS", "SACRIFICIALES"}}};
    for (const auto& q : leading) {
        const WordSet& e = es[static_cast<std::size_t>(q.index)];
        // Must come before std::equal, which reads as many words from the entry as the row has and
        // does not check for its end. The floor of 2 matters for rows such as 45, where one word
        // is given but an entry needs two. The explicit template argument is needed because 2 is
        // an int and size() is not.
        ASSERT_GE(e.size(), std::max<std::size_t>(2, q.words.size())) << q.index;
        EXPECT_TRUE(std::equal(q.words.begin(), q.words.end(), e.begin())) << q.index;
    }
    // Lengths count code points, not bytes.
    const struct {
        int index;
        std::size_t word;
        const char* text;
        std::size_t length;
    } lengths[] = {{12, 0, "LÍE", 3}, {1095, 0, "AÑADAMOS", 8}, {1818, 0, "ORDEÑASTE", 9}, {1785, 0, "REATARÁN", 8},
                   {1168, 0, "CUADRILÁTERAS", 13}, {1361, 0, "DISIPÁ", 6}};
    for (const auto& c : lengths) {
        const std::string& w = es[static_cast<std::size_t>(c.index)][c.word];
        EXPECT_EQ(w, c.text);
        EXPECT_EQ(CodePoints(w).size(), c.length) << w;
        // Each of these words has an accented letter or Ñ that takes two bytes, so a byte count
        // would be too high: LÍE is 3 letters but 4 bytes.
        EXPECT_GT(w.size(), c.length) << w;
    }
    // The accent exceptions are the only entries whose words are not anagrams of word 0.
    LevelTable rest = es;
    // CEGÓ and GOCÉ differ in which vowel carries the accent, so their sorted letters differ and
    // ExpectShape would reject them. The four entries get a plain valid pair in a copy, which
    // leaves the kept table alone and the other indexes unmoved.
    for (int t : {44, 114, 1513, 1934}) rest[static_cast<std::size_t>(t)] = {"ABC", "BCA"};
    // The alphabet leaves out K and W and adds Á, É, Í, Ó, Ú and Ñ.
    ExpectShape(rest, U"ABCDEFGHIJLMNOPQRSTUVXYZ\u00C1\u00C9\u00CD\u00D3\u00DA\u00D1");
    EXPECT_EQ(es[985].size(), 11u);
    EXPECT_EQ(es[986].size(), 11u);
    EXPECT_EQ(es[2099].size(), 4u);
    // No word stands in two entries but the repeated pair.
    std::vector<std::string> all;
    // Entry 1082 repeats PIONEROS and PRESIONO from 842, so it is left out here and its two words
    // are added back for the total below.
    for (std::size_t t = 0; t < es.size(); ++t)
        if (t != 1082) all.insert(all.end(), es[t].begin(), es[t].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // 5942 wanted: 975 holds eight words where nine are wanted (a waiver of the configuration).
    EXPECT_EQ(es[975].size(), 8u);
    // With the two words of 1082 back in, the total is one under 5942, which is the word that
    // entry 975 lacks.
    EXPECT_EQ(all.size() + es[1082].size(), 5941u);
}

TEST(LevelText, KeepsWordsExactlyAsWritten) {
    // A tab parts the words and a newline ends the entry, so the final newline does not start a
    // fourth one. Spaces before a tab or newline stay in the word, small letters stay small, and a
    // line that begins with a tab has an empty first word.
    const LevelTable t = LevelText::Parse("VOLANTE \tVOLTEAN \nab\tba\n\tX\n", "test");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], (WordSet{"VOLANTE ", "VOLTEAN "}));
    EXPECT_EQ(t[1], (WordSet{"ab", "ba"}));
    EXPECT_EQ(t[2], (WordSet{"", "X"}));
    EXPECT_TRUE(LevelText::Parse("", "test").empty());
}

}  // namespace
