// The built-in Swedish table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/SWlevels.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// The first entry of every run and the other entries the table gives whole, in stored order.
const std::vector<Row> kWhole = {
    {0, {"AKT", "TAK"}},
    {14, {"BAR", "BRA"}},
    {50, {"TÅG", "ÄGT"}},
    {77, {"LOTS", "STOL"}},
    {84, {"SIST", "SITS"}},
    {301, {"LUST", "SLUT", "LUTS"}},
    {308, {"DRÖMDA", "MÖRDAD"}},
    {502, {"MANÉR", "ARMÉN"}},
    {504, {"LÅST", "STÅL", "SÅLT", "TÅLS", "LÅTS"}},
    {511, {"GENOM", "MOGEN", "MOGNE"}},
    {672, {"RÖST", "STRÖ", "STÖR", "TÖRS", "RÖTS"}},
    {693, {"TUNNARE", "NATUREN"}},
    {847, {"LÅTAR", "TRÅLA", "ÅRTAL", "ÅLART", "ÅTLAR"}},
    {868, {"DATORN", "ORDNAT", "RODNAT"}},
    {966, {"FÖRAREN", "FÖRENAR", "FRÖERNA"}},
    {972, {"NÄRMASTE", "MÄSTAREN", "MÄTARENS"}},
    {973, {"TROPISKA", "OPARTISK", "APRIKOST"}},
    {974, {"ERHÅLLNA", "HÅLLAREN", "ANHÅLLER"}},
    {975, {"AVDRAGEN", "VARDAGEN", "GARVANDE"}},
    {976, {"KVITTERA", "REAKTIVT", "KREATIVT"}},
    {977, {"DOFTERNA", "FONDERAT", "FORTANDE"}},
    {978, {"ADELSMÄN", "ANMÄLDES", "LÄMNADES"}},
    {979, {"DIKTARES", "DISKRETA", "RIKTADES", "DIKTERAS"}},
    {983, {"AVRUNDAT", "UTVANDRA", "UNDVARAT"}},
    {984, {"MATSALEN", "TALESMAN", "SAMTALEN"}},
    {987, {"BASSÄNGER", "BEGRÄNSAS"}},
    {992, {"BAKDELEN", "BLEKNADE", "BLEKANDE"}},
    {993, {"ORKESTER", "SEKTORER", "ESKORTER"}},
    {994, {"PRENATAL", "PLANTERA", "PLANERAT"}},
    {1002, {"DATASPEL", "STAPLADE", "PLATSADE", "PLASTADE"}},
    {1003, {"ÄLSKANDE", "LÄSKANDE", "LÄNKADES", "KLÄDENAS"}},
    {1036, {"AKTIVARE", "REAKTIVA", "KREATIVA", "AKTIVERA", "AKVARIET"}},
    {1041, {"KONSTER", "TORSKEN", "SEKTORN", "KORNETS", "KONSERT", "STROKEN", "SKONERT", "SKOTERN", "STORKEN", "SKROTEN"}},
    {1043, {"TINGSRÄTTENS", "GRÄNSSNITTET"}},
    {1050, {"AGNOSTIKER", "KONSTIGARE", "KATEGORINS", "KORNIGASTE"}},
    {1056, {"ARBETSDELNING", "ARBETSLEDNING"}},
    {1057, {"AVI", "VIA"}},
    {1064, {"ANDAKT", "KANTAD", "TANKAD"}},
    {1071, {"DELIKT", "LEKTID"}},
    {1113, {"SAGOLIK", "OSAKLIG", "LOGISKA", "SLOKIGA", "SOLKIGA"}},
    {1148, {"ARGSINT", "GNISTRA", "GNISTAR", "GRANITS", "GRINATS", "RATINGS", "RINGAST", "RINGATS"}},
    {1150, {"DATASPEL", "STAPLADE", "PLATSADE", "PLASTADE", "PALTADES", "SPALTADE"}},
    {1155, {"KOMBINERAR", "MIKROBERNA"}},
    {1168, {"KVANTMEKANIKS", "KVANTMEKANISK"}},
    {1169, {"RÄT", "TRÄ", "TÄR"}},
    {1232, {"NÖDGAS", "SÖNDAG"}},
    {1393, {"KÖRBAR", "RÖKBAR"}},
    {1613, {"TROPISKA", "OPARTISK"}},
    {1652, {"NERBLÅST", "STRÅLBEN"}},
    {1897, {"PERSONTÅG", "ÅNGESTROP"}},
    {1904, {"ANGLISERA", "SIGNALERA"}},
    {2065, {"BORRSVÄNG", "SVÄNGBORR"}},
    {2107, {"DIPLOMERING", "IMPLODERING"}},
    {2152, {"DOFTERNA", "FONDERAT", "FORTANDE", "FRONTADE"}},
    {2163, {"FÅGELSTRÄCK", "STRÄCKFÅGEL"}},
    {2212, {"NEDTVINGA", "TVINGANDE"}},
    {2218, {"INKÖRNING", "INRÖKNING"}},
};

TEST(SwedishTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    // Language index 5 is the one the other tests here use for Swedish.
    ExpectFromLanguageIndex(5, SWlevels::levelConfigArray(), 2219u);
}

TEST(SwedishTable, HoldsTheGivenRowsInStoredOrder) {
    const LevelTable& sv = LevelsParameters::GetDatabaseWords(5);
    // Guards the lookups below, including those in the lambda, which does not check its index.
    ASSERT_EQ(sv.size(), 2219u);
    ExpectWhole(sv, kWhole);
    // For these entries only the opening words are written out, so a change further back in one of
    // them does not show here.
    ExpectLeading(sv, {{198, {"HALLÅ", "HÅLLA"}}, {535, {"OLÖST", "ÖLOST"}}, {1058, {"DÖG", "GÖD"}}, {1059, {"MÄR", "ÄRM"}},
                       {1060, {"TRÅ", "TÅR"}}, {1149, {"ANSATSER"}}, {2114, {"ENORM", "ORMEN", "ROMEN", "MOREN"}}});
    // Tells whether a word stands anywhere in an entry, for the cases where its place does not
    // matter. The match is on the exact bytes, so GALÄR and GÄLAR are different words.
    auto holds = [&](int t, const std::string& w) {
        const WordSet& e = sv[static_cast<std::size_t>(t)];
        return std::find(e.begin(), e.end(), w) != e.end();
    };
    EXPECT_TRUE(holds(1149, "SNARASTE"));
    // The size and the two words together are what is held for 733; its other three words are not
    // named. The same goes for 743.
    EXPECT_EQ(sv[733].size(), 5u);
    EXPECT_TRUE(holds(733, "GALÄR") && holds(733, "GÄLAR"));
    EXPECT_EQ(sv[743].size(), 5u);
    EXPECT_TRUE(holds(743, "ANGÅR") && holds(743, "ÅNGAR"));
    // The pair may stand at 1054 or at 1055, but both words must be in the same entry; one in each
    // would fail.
    EXPECT_TRUE((holds(1054, "ANSTÄLLNINGAR") && holds(1054, "STÄLLNINGARNA")) ||
                (holds(1055, "ANSTÄLLNINGAR") && holds(1055, "STÄLLNINGARNA")));
}

TEST(SwedishTable, RepeatedSetsAreEqualAndNothingElseRepeats) {
    const LevelTable& sv = LevelsParameters::GetDatabaseWords(5);
    // Only entries that agree word for word and in order belong here. Others merely overlap: 973
    // has three words and 1613 only two of them, and 2152 holds the three words of 977 and adds
    // FRONTADE.
    const std::pair<int, int> same[] = {{972, 1073}, {974, 1120}, {975, 1121}, {976, 1074}, {978, 1124}, {979, 1125},
                                        {983, 1128}, {984, 1129}, {992, 1131}, {993, 1127}, {1003, 1133}};
    for (const auto& [a, b] : same) EXPECT_EQ(sv[static_cast<std::size_t>(a)], sv[static_cast<std::size_t>(b)]) << a << " " << b;
    std::set<std::string> distinct;
    std::size_t slots = 0;
    for (const auto& e : sv) {
        // The set drops words it already has, while the next line counts each place, so the
        // difference between the two totals is the number of repeated places.
        distinct.insert(e.begin(), e.end());
        slots += e.size();
    }
    EXPECT_EQ(slots, 5160u);
    // 5160 less 5113 leaves 47 repeated places. The eleven equal pairs account for 35 of them,
    // nine with three words and two with four. Overlaps add more, such as two words at 1613, three
    // at 2152 and four at 1150. Changing a word in only one of two such entries shifts this
    // number.
    EXPECT_EQ(distinct.size(), 5113u);
}

TEST(SwedishTable, LengthsCountLettersAndEAcuteStandsOnlyAt502) {
    const LevelTable& sv = LevelsParameters::GetDatabaseWords(5);
    // Pairs of table index and letter count. ANSTÄLLNINGAR and ARBETSDELNING both have 13 letters,
    // though the first takes 14 bytes.
    ExpectLetters(sv, {{50, 3}, {502, 5}, {1169, 3}, {1054, 13}, {1056, 13}, {1041, 7}});
    EXPECT_EQ(Letters("ÄGT"), 3u);
    // Ä takes two bytes and G and T one each.
    EXPECT_EQ(std::string("ÄGT").size(), 4u);
    // This loop alone would also pass if no word held É. That the letter is present is held by the
    // row for 502 above, with MANÉR and ARMÉN.
    for (std::size_t t = 0; t < sv.size(); ++t)
        for (const auto& w : sv[t])
            if (w.find("É") != std::string::npos) EXPECT_EQ(t, 502u) << w;
}

}  // namespace
