// The built-in Russian table as the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/Parameters/RUlevels.h"
#include "tests/levels/TableTestSupport.h"

namespace {

using namespace table_test;

// The first entry of every run and the telling entries, words in stored order.
const std::vector<Row> kWhole = {
    {0, {"ВОЗ", "ЗОВ"}},
    {7, {"ЕЛЬ", "ЛЬЕ"}},
    {14, {"ЗЛО", "ЗОЛ"}},
    {17, {"ГУЛ", "ЛУГ", "ЛГУ"}},
    {46, {"ОВЁС", "СВОЁ"}},
    {77, {"ТОК", "КОТ", "КТО"}},
    {84, {"ТАБУ", "ТУБА"}},
    {301, {"БАРОН", "НАБОР", "БОРАН"}},
    {308, {"ПОЛЕТ", "ТЕПЛО", "ТОЛПЕ"}},
    {310, {"РОСТ", "СОРТ", "ТОРС", "ТРОС"}},
    {504, {"УМНИЦА", "ЦУНАМИ"}},
    {511, {"АМПИР", "ПАМИР", "ПРИАМ", "ПРИМА"}},
    {672, {"ДЕКОР", "ДОКЕР", "КРЕДО", "КОДЕР"}},
    {673, {"АВТОР", "ОТВАР", "РВОТА", "ТАВРО", "ТОВАР"}},
    {680, {"СОЛДАТ", "ДОСТАЛ"}},
    {693, {"ГОРБИК", "ГРИБОК", "ГРОБИК", "КИБОРГ"}},
    {761, {"ОСТРИЦА", "СТОРИЦА"}},
    {793, {"ЛЕСОПАРК", "ПРОЛЕСКА"}},
    {847, {"ПОРТИК", "ПОРТКИ", "ПРИТОК", "ТРОПИК"}},
    {868, {"АКУСТИК", "КАУСТИК"}},
    {903, {"КЛОПОВНИК", "ПОЛКОВНИК"}},
    {910, {"ПОМИНАНИЕ", "ПОНИМАНИЕ"}},
    {911, {"ПОМИНАНЬЕ", "ПОНИМАНЬЕ"}},
    {966, {"СОЛОВЕЙ", "ЛЕСОВОЙ", "СЛОЕВОЙ", "СОЛЕВОЙ"}},
    {987, {"ОБМАЛЫВАНИЕ", "ОБЛАМЫВАНИЕ"}},
    {1036, {"ИСПОРТИЛОСЬ", "ОТПРОСИЛИСЬ", "ПОСТРОИЛИСЬ"}},
    {1043, {"ОБСМАЛИВАНИЕ", "ОБМАСЛИВАНИЕ"}},
    {1050, {"ДВУСТВОЛЬНОЕ", "НЕДОВОЛЬСТВУ"}},
    {1052, {"АВСТРАЛОПИТЕК", "ВАТЕРПОЛИСТКА"}},
    {1057, {"ПРУТ", "ТРУП", "ТПРУ"}},
    {1064, {"ЗЕРНЯ", "РЕЗНЯ"}},
    {1067, {"СОЛДАТ", "ДОСТАЛ"}},
    {1071, {"ЛЯЖЕТЕ", "ЖЕЛТЕЯ"}},
    {1113, {"ВКОЛОТИЛА", "ТОЛКОВАЛИ"}},
    {1145, {"ОСМОГЛАСИЕ", "СЕМАСИОЛОГ"}},
    {1148, {"ТРУБОПРОВОД", "ТУРБОПРОВОД"}},
    {1151, {"ПЛАКИРОВАНИЕ", "ПРОКАЛИВАНИЕ"}},
    {1155, {"ЗАВРАЛИСЬ", "ЗАРВАЛИСЬ"}},
    {1169, {"ТАНЕЦ", "ЦЕТАН"}},
    {1203, {"ЗАТЁК", "ТЁЗКА"}},
    {1232, {"РАВНЫЙ", "РВАНЫЙ"}},
    {1291, {"ВЗДЕВАЛА", "ЗАВЛАДЕВ"}},
    {1393, {"ДЕЛОВИТЫЙ", "ЛЕДОВИТЫЙ"}},
    {1480, {"ОСТРИЦА", "СТОРИЦА"}},
    {1533, {"ЛЕСОПАРК", "ПРОЛЕСКА"}},
    {1652, {"РУНЕТ", "ТУРНЕ", "УНТЕР"}},
    {1897, {"ПОСЕЛИТЬ", "ЛЕТОПИСЬ", "ОСЛЕПИТЬ"}},
    {1904, {"ПРОНИМАНИЕ", "ПРОМИНАНИЕ"}},
    {1943, {"КЛОПОВНИК", "ПОЛКОВНИК"}},
    {2064, {"ОСМОГЛАСИЕ", "СЕМАСИОЛОГ"}},
    {2065, {"ГНЕЙСОГРАНИТ", "ГРАНИТОГНЕЙС"}},
    {2098, {"КОРСЕТ", "КОСТЕР", "СЕКТОР", "КОСТРЕ", "ОКРЕСТ", "СКРОЕТ"}},
    {2107, {"ВЫКРАШИВАНЬЕ", "ВЫШАРКИВАНЬЕ"}},
    {2163, {"МЕТРОПЛАСТИК", "ТЕРМОПЛАСТИК"}},
    {2188, {"НАРТОВЫЙ", "НАТРОВЫЙ", "ОТРАВНЫЙ", "РАНТОВЫЙ", "ТОВАРНЫЙ"}},
    {2201, {"ПЛАКИРОВАНИЕ", "ПРОКАЛИВАНИЕ"}},
    {2212, {"ИВКА", "ВИКА"}},
    {2218, {"ВАРИАНТ", "ТРАВИНА"}},
};

TEST(RussianTable, ComesFromTheLanguageIndexOnceAndTheSameEachTime) {
    // Language index 7 is the one the other tests here use for Russian.
    ExpectFromLanguageIndex(7, RUlevels::levelConfigArray(), 2219u);
}

TEST(RussianTable, HoldsTheTellingRowsInStoredOrder) {
    const LevelTable& ru = LevelsParameters::GetDatabaseWords(7);
    // Ends the test on a wrong size, before the rows below are looked up by index.
    ASSERT_EQ(ru.size(), 2219u);
    ExpectWhole(ru, kWhole);
    // The words with Е and those with Ё are kept as separate entries: КЛЕШ at 37 and КЛЁШ at 134,
    // ЗАТЕК at 333 and ЗАТЁК at 1203 above.
    ExpectWhole(ru, {{37, {"КЛЕШ", "ШЕЛК"}}, {134, {"КЛЁШ", "ШЁЛК"}}, {333, {"ЗАТЕК", "ТЕЗКА"}}, {2210, {"РАВНОВЕСНОСТЬ", "СВОЕНРАВНОСТЬ"}}});
}

TEST(RussianTable, AktyorIsCyrillicAndTheFormerDeparturesAreAnagramSets) {
    const LevelTable& ru = LevelsParameters::GetDatabaseWords(7);
    // Written with the Cyrillic Е, not the Latin E.
    EXPECT_EQ(ru[297], (WordSet{"\u0410\u041A\u0422\u0415\u0420", "\u0422\u0415\u0420\u041A\u0410"}));
    for (std::size_t t = 0; t < ru.size(); ++t) {
        // The first word gives the letters that the rest of the entry must match, so an entry
        // needs at least one word.
        const auto key = LetterKey(ru[t][0]);
        for (const auto& w : ru[t]) {
            for (char32_t c : CodePoints(w)) {
                // The capitals А to Я run without a gap from U+0410 to U+042F, and Ъ at U+042A is
                // ruled out. Ё sits apart at U+0401 and needs its own test. A Latin letter that
                // looks the same, such as E at U+0045, fails, and so does a lower-case one.
                EXPECT_TRUE((c >= U'\u0410' && c <= U'\u042F' && c != U'\u042A') || c == U'\u0401') << t << " " << w;
            }
            EXPECT_EQ(LetterKey(w), key) << "table index " << t << " " << w;
        }
    }
    // The loop above would accept an entry of a single word, so these two are also held to at
    // least two.
    for (int t : {2095, 2199}) EXPECT_GE(ru[static_cast<std::size_t>(t)].size(), 2u);
}

TEST(RussianTable, YoStandsInNineteenEntriesAndItsPairsAreTheSameWords) {
    const LevelTable& ru = LevelsParameters::GetDatabaseWords(7);
    int entries = 0, words = 0, first = -1;
    for (std::size_t t = 0; t < ru.size(); ++t) {
        // Counts the words of this entry that hold Ё, not the letters: a word with two of them
        // adds one.
        int with = 0;
        for (const auto& w : ru[t]) with += w.find("Ё") != std::string::npos ? 1 : 0;
        if (!with) continue;
        // Words made of the same letters either all hold Ё or none does, so a partial count means
        // a word was typed with Е.
        EXPECT_EQ(with, static_cast<int>(ru[t].size())) << "table index " << t;
        // Starting from -1 lets index 0 count as a find. The value is set once and stays at 46,
        // the entry of ОВЁС and СВОЁ.
        if (first < 0) first = static_cast<int>(t);
        ++entries;
        words += with;
    }
    EXPECT_EQ(entries, 19);
    EXPECT_EQ(words, 38);
    EXPECT_EQ(first, 46);
    // In each pair the entry spelt with Е comes first and the one with Ё second.
    const std::pair<int, int> pairs[] = {{37, 134}, {222, 350}, {333, 1203}, {433, 1253}, {700, 1250}, {702, 1425}};
    for (const auto& [plain, yo] : pairs) {
        // A copy, because the letters are replaced in place and the table must stay as it is.
        WordSet folded = ru[static_cast<std::size_t>(yo)];
        // Each search starts again at the front of the word, so several Ё are all replaced. It
        // ends because the Е put in is never found again. ЗАТЁК becomes ЗАТЕК.
        for (auto& w : folded)
            for (std::size_t at; (at = w.find("Ё")) != std::string::npos;) w.replace(at, std::string("Ё").size(), "Е");
        // The order has to agree too: КЛЁШ, ШЁЛК must fold to КЛЕШ, ШЕЛК and not the reverse.
        EXPECT_EQ(folded, ru[static_cast<std::size_t>(plain)]) << plain << " " << yo;
        // Without this, two equal entries with no Ё at all would pass the comparison above.
        EXPECT_NE(ru[static_cast<std::size_t>(plain)], ru[static_cast<std::size_t>(yo)]) << plain << " " << yo;
    }
    // Each Cyrillic capital is one letter.
    ExpectLetters(ru, {{1052, 13}});
    // Each of the two letters takes two bytes, so a byte count would give 4.
    EXPECT_EQ(CodePoints("ЁЖ").size(), 2u);
}

}  // namespace
