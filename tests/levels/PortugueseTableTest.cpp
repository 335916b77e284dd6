// The built-in Portuguese table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/POlevels.h"

namespace {

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are the ones that start a
// character. GRAÇA is six bytes, and the second byte of Ç is skipped, which leaves 5. An empty
// string gives 0.
std::size_t Letters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The result is only a key for comparison, not readable text once a word holds accented letters.
// DUOTAL and ADULTO both become ADLOTU.
std::string Sorted(const std::string& w) {
    // Sorting bytes keeps the letters of two-byte characters together enough to compare letter sets.
    std::string s = w;
    std::sort(s.begin(), s.end());
    return s;
}

// Language index 6 is Portuguese. The table is handed on by reference, which the address
// comparisons in the first test depend on.
const LevelTable& Portuguese() { return LevelsParameters::GetDatabaseWords(6); }

// One expected entry: its zero-based place in the table and its words, whose order counts when
// they are compared.
struct Row {
    int index;
    WordSet words;
};

// The first entry of every run and the other entries the table gives whole, in stored order.
const std::vector<Row> kWhole = {
    {0, {"ARE", "ERA"}},
    {14, {"ARO", "ORA", "ROA"}},
    {77, {"LAMA", "MALA", "ALMA"}},
    {84, {"ARAM", "AMAR", "ARMA"}},
    {216, {"GRAÇA", "GARÇA"}},
    {301, {"DANO", "ANDO", "DONA", "NADO", "ONDA"}},
    {308, {"ERGO", "OGRE", "REGO", "GERO", "GORE"}},
    {324, {"frisa", "rifas"}},
    {504, {"ARTE", "TEAR", "TARE", "RETA", "ATER"}},
    {511, {"COSER", "CORES", "ORCES", "ROCES"}},
    {672, {"ERMO", "MERO", "MOER", "REMO", "ROEM", "MORE", "OREM"}},
    {693, {"GURIS", "RUGIS", "SURGI", "URGIS", "GRISU"}},
    {847, {"COMER", "CREMO", "COREM", "CROME", "ORCEM", "ROCEM"}},
    {868, {"SINCERA", "CERNIAS", "RENASCI"}},
    {966, {"DEGELARIA", "DELEGARIA", "GELADEIRA"}},
    {987, {"ENLATEMOS", "ALENTEMOS", "ENTALEMOS"}},
    {1036, {"DAREMOS", "ARDEMOS", "DEMORAS", "DESAMOR", "DESARMO", "DOMARES", "DOSAREM", "MEDROSA", "MODERAS"}},
    {1039, {"ESTIMA", "EMITAS", "SEMITA", "METAIS", "MATEIS", "TEMAIS", "TEMIAS", "METIAS", "TEIMAS", "MIASTE"}},
    {1043, {"CABREIRO", "ABORRECI", "BROCAREI", "COBRAREI", "RECOBRAI", "RECOBRIA"}},
    {1048, {"RECONCILIAS", "CONCILIARES"}},
    {1050, {"FANTASIARES", "ENFASTIARAS"}},
    {1056, {"DEPREENDIAS", "DEPENDERIAS", "DEPREENDAIS", "DESPENDERIA"}},
    {1057, {"MOERA", "REMOA"}},
    {1064, {"SAGAZ", "ZAGAS"}},
    {1071, {"VALORES", "SOLEVAR", "RESVALO", "SOVELAR", "ALVORES", "RESOLVA"}},
    {1113, {"ADORNE", "ONDEAR", "ORDENA", "REANDO", "DONEAR", "ENODAR", "ADERNO"}},
    {1148, {"DESTOUCAR", "ESTUCADOR", "ESCUTADOR", "DESCARTOU"}},
    {1149, {"ESTREITAMENTO", "TESTAMENTEIRO"}},
    {1154, {"ESFIAR", "FAREIS", "ESFRIA", "AFERIS", "ARFEIS", "FERIAS", "FIARES", "FREAIS", "FREIAS", "FRESAI"}},
    {1155, {"ANTICORPOS", "CONTRAPISO"}},
    {1169, {"OPÇÃO", "POÇÃO"}},
    {1186, {"GRAÇA", "GARÇA"}},
    {1232, {"POSTA", "PASTO", "PATOS"}},
    {1238, {"DUOTAL", "TALUDO"}},
    {1393, {"ARTESÃO", "ESTARÃO"}},
    {1479, {"ADULTO", "LUTADO"}},
    {1652, {"AMARGO", "MAGOAR", "GAROAM"}},
    {1897, {"SOLTA", "SALTO", "ALTOS", "LOTAS", "TALOS", "TOLAS"}},
    {1904, {"ENTREGAR", "REGENTAR", "REGRANTE"}},
    {2065, {"AGRADOS", "RASGADO", "SAGRADO", "ROGADAS"}},
    {2107, {"ASSERTIVO", "ESTORVAIS"}},
    {2127, {"RECONCILIAS", "CONCILIARES"}},
    {2150, {"GRAFOCÊNTRICA", "CORREFERÊNCIA"}},
    {2151, {"DESENFEIXÁVEL", "DESENTABUÁVEL"}},
    {2163, {"ELECTROSCÓPIO", "ELETROSCÓPICO"}},
    {2165, {"ENTEROSTÔMICO", "ESTERNOTÔMICO"}},
    {2196, {"CENARISTA", "ESTANCIAR", "CANTAREIS", "CANTEIRAS", "ENCARTAIS", "ENCASTRAI", "RECANTAIS", "CERATINAS"}},
    {2212, {"COÇAR", "CORÇA", "CROÇA"}},
    {2218, {"RUSSIANO", "RUINOSAS", "URINOSAS"}},
};

TEST(PortugueseTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    // The counts are taken before this test first asks for the table, because tests that ran
    // earlier in the same process may have caused builds already. For the other languages only a
    // change from these numbers is a failure. For Portuguese the total must be 1, whichever test
    // asked first.
    std::vector<int> before;
    for (int lang = 0; lang < 10; ++lang) before.push_back(LevelTables::BuildCount(lang));
    const LevelTable& first = Portuguese();
    // Addresses are compared, not contents, so an equal copy or a table built anew elsewhere would
    // fail.
    EXPECT_EQ(&first, &Portuguese());
    EXPECT_EQ(&first, &POlevels::levelConfigArray());
    EXPECT_EQ(first.size(), 2219u);
    // One build of this table, and none of another.
    for (int lang = 0; lang < 10; ++lang)
        EXPECT_EQ(LevelTables::BuildCount(lang), lang == 6 ? 1 : before[static_cast<std::size_t>(lang)]) << lang;
}

TEST(PortugueseTable, HoldsTheGivenRowsInStoredOrder) {
    const LevelTable& pt = Portuguese();
    // The rows below reach index 2218, so a table of another size must stop the test before it is
    // indexed.
    ASSERT_EQ(pt.size(), 2219u);
    // The comparison covers the number of words and their order as well as the spelling, so
    // swapping ARE and ERA at 0 would fail.
    for (const auto& row : kWhole) EXPECT_EQ(pt[static_cast<std::size_t>(row.index)], row.words) << "table index " << row.index;
    // Entries given in part: the given words lead the entry, which has the given size.
    const struct {
        int index;
        std::size_t size;
        WordSet leading;
    } partly[] = {{83, 4, {"DIA", "ADI", "DAI", "IDA"}},
                  {1058, 3, {"AOS", "ASO", "SOA"}},
                  {1143, 2, {"ARMISTÍCIO", "ARMÍSTICIO"}},
                  {1751, 2, {"GERÊNCIA", "REGÊNCIA"}},
                  {2123, 2, {"ACETÔMETRO", "ACTEÔMETRO"}},
                  {2148, 2, {"PANGERMÂNICO", "PERMANGÂNICO"}}};
    for (const auto& p : partly) {
        const WordSet& e = pt[static_cast<std::size_t>(p.index)];
        // An ASSERT again, because the next line steps as many places into the entry as there are
        // leading words, and a shorter entry would be read past its end.
        ASSERT_EQ(e.size(), p.size) << p.index;
        // Copies the front of the entry into a new WordSet to compare it in order. At 1058 that is
        // the three words AOS, ASO and SOA.
        EXPECT_EQ(WordSet(e.begin(), e.begin() + static_cast<long>(p.leading.size())), p.leading) << "table index " << p.index;
    }
    // 2186: three arrangements of one tree's name, the third one the Brazilian dictionary's.
    WordSet tree = pt[2186];
    // Sorts a copy, as the table is const, so the stored order of this entry is left open. By
    // bytes JACARATIÁ comes before JACARÁTIA, since a plain A is lower than the first byte of Á.
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, (WordSet{"JACARATIÁ", "JACARÁTIA", "JARACATIÁ"}));
}

TEST(PortugueseTable, RepeatsAreTheListedOnesAndNoOthers) {
    const LevelTable& pt = Portuguese();
    EXPECT_EQ(pt[216], pt[1186]);
    EXPECT_EQ(pt[1048], pt[2127]);
    // 1238 and 1479: the same letters, no word in common.
    EXPECT_EQ(Sorted(pt[1238][0]), Sorted(pt[1479][0]));
    // Looks up each word of 1238 in 1479 and must find none. Joining the two entries or copying a
    // word across would break this.
    for (const auto& w : pt[1238]) EXPECT_EQ(std::count(pt[1479].begin(), pt[1479].end(), w), 0) << w;
    // Counts how often each word stands in the whole table; a word met for the first time starts
    // from zero.
    std::map<std::string, int> seen;
    std::size_t slots = 0;
    for (const auto& e : pt) {
        slots += e.size();
        for (const auto& w : e) ++seen[w];
    }
    EXPECT_EQ(slots, 6046u);
    // 6046 places less 6042 different words leaves four extra places, one for each of the four
    // words listed below. Adding a word to the table moves the first number, and the second only
    // if the word is new.
    EXPECT_EQ(seen.size(), 6042u);
    std::set<std::string> twice;
    for (const auto& [w, n] : seen)
        if (n > 1) twice.insert(w);
    // Both directions are held: a new repeat fails, and so does the loss of one of these.
    EXPECT_EQ(twice, (std::set<std::string>{"GRAÇA", "GARÇA", "RECONCILIAS", "CONCILIARES"}));
}

TEST(PortugueseTable, LengthsCountLettersAndWordsStayAsStored) {
    const LevelTable& pt = Portuguese();
    const struct {
        int index;
        std::size_t letters;
    } cases[] = {{0, 3}, {216, 5}, {324, 5}, {1143, 10}, {1169, 5}, {2150, 13}, {2151, 13}, {2163, 13}, {2186, 9}};
    // Each word of the entry is measured, not just the first, so one word of another length is
    // reported with its index.
    for (const auto& c : cases)
        for (const auto& w : pt[static_cast<std::size_t>(c.index)]) EXPECT_EQ(Letters(w), c.letters) << c.index << " " << w;
    EXPECT_EQ(Letters("GRAÇA"), 5u);
    EXPECT_EQ(std::string("GRAÇA").size(), 6u);
    EXPECT_EQ(Letters("OPÇÃO"), 5u);
    // Ç and Ã take two bytes each and the other three letters one, which makes seven.
    EXPECT_EQ(std::string("OPÇÃO").size(), 7u);
    // 324 in lower case as stored; no other word holds a lower-case letter.
    EXPECT_EQ(pt[324], (WordSet{"frisa", "rifas"}));
    // The test looks at single bytes. Those of an accented capital lie outside a to z whether char
    // is signed or not, so OPÇÃO passes.
    for (std::size_t t = 0; t < pt.size(); ++t)
        for (const auto& w : pt[t])
            if (t != 324) EXPECT_TRUE(std::none_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << t << " " << w;
}

TEST(PortugueseTable, RareCapitalsAndBigSetsStandOnlyWhereListed) {
    const LevelTable& pt = Portuguese();
    const struct {
        // A string and not a char, because each of these capitals takes two bytes in UTF-8 and has
        // to be searched for as a sequence.
        const char* letter;
        std::set<std::size_t> at;
    } rare[] = {{"Â", {2148}}, {"Ê", {1751, 2150}}, {"Ô", {2123, 2165}}, {"Ú", {1277, 1283, 1284}}};
    for (const auto& r : rare) {
        std::set<std::size_t> found;
        for (std::size_t t = 0; t < pt.size(); ++t)
            for (const auto& w : pt[t])
                if (w.find(r.letter) != std::string::npos) found.insert(t);
        // Equality of the sets reports an entry that lost the letter as well as one that gained
        // it.
        EXPECT_EQ(found, r.at) << r.letter;
    }
    // The first two sets go by the number of words in an entry, the third by the number of letters
    // in its first word.
    std::set<std::size_t> nine, ten, thirteen;
    for (std::size_t t = 0; t < pt.size(); ++t) {
        if (pt[t].size() == 9) nine.insert(t);
        if (pt[t].size() == 10) ten.insert(t);
        // Measuring the first word is enough while the words of an entry have one length. It needs
        // at least one word in each entry.
        if (Letters(pt[t][0]) == 13) thirteen.insert(t);
    }
    EXPECT_EQ(nine, (std::set<std::size_t>{974, 1036, 1040, 1041, 2188, 2205, 2207, 2209}));
    EXPECT_EQ(ten, (std::set<std::size_t>{1039, 1154}));
    // Three single entries, then two runs whose ends are included: 1160 to 1167 adds 8 and 2150 to
    // 2163 adds 14, so 25 entries are expected.
    std::set<std::size_t> want13 = {1149, 2165, 2166};
    for (std::size_t t = 1160; t <= 1167; ++t) want13.insert(t);
    for (std::size_t t = 2150; t <= 2163; ++t) want13.insert(t);
    EXPECT_EQ(thirteen, want13);
    EXPECT_EQ(pt[1055].size(), 7u);
    EXPECT_EQ(Letters(pt[1055][0]), 9u);
}

}  // namespace
