// The shared utilities: shuffles and resize in place, the anagram letter map, the locale code.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Utils.h"

namespace {

using data_test::GameDataTest;
using engine::Color;
using engine::Vec2;

class UtilsTest : public GameDataTest {};

TEST_F(UtilsTest, ShuffleArrayPermutesThePassedArray) {
    std::vector<Color> empty;
    // The addresses are compared: the function returns the very list it was given, not a shuffled
    // copy.
    EXPECT_EQ(&Utils::ShuffleArray(empty), &empty);
    EXPECT_EQ(random_->draws, 0);

    std::vector<Color> one = {Color(0.1f, 0.2f, 0.3f)};
    EXPECT_EQ(&Utils::ShuffleArray(one), &one);
    // ShuffleArray draws once per element, even for a single one, where Utils::Shuffle draws
    // nothing. Code that replays a fixed random sequence depends on that difference.
    EXPECT_EQ(random_->draws, 1);
    EXPECT_EQ(one[0], Color(0.1f, 0.2f, 0.3f));

    std::vector<Color> many;
    // The red values rise with the index, so sorting by red restores the starting order and shows
    // that no colour was lost or doubled.
    for (int i = 0; i < 13; ++i) many.emplace_back(i / 13.0f, 0, 0);
    const std::vector<Color> before = many;
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        Utils::ShuffleArray(many);
        // A single shuffle may by chance leave the order as it was, so it is enough that one of
        // the five rounds moved something.
        moved = moved || many != before;
        std::vector<Color> sorted = many;
        std::sort(sorted.begin(), sorted.end(), [](Color a, Color b) { return a.r < b.r; });
        EXPECT_EQ(sorted, before);
    }
    EXPECT_TRUE(moved);
    // One draw from the single-element list and 13 for each of the five rounds: 66.
    EXPECT_EQ(random_->draws, 1 + 5 * 13);
}

TEST_F(UtilsTest, ShuffleDrawsAndLogsOncePerStep) {
    std::vector<int> empty, single = {4};
    Utils::Shuffle(empty);
    Utils::Shuffle(single);
    EXPECT_EQ(random_->draws, 0);
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_EQ(single, std::vector<int>{4});

    bool swapped = false, kept = false;
    // The outcome is random, so each round is checked against the number it logged: 1 swaps the
    // pair, 0 leaves it. Forty rounds make it very likely that both are seen.
    for (int round = 0; round < 40; ++round) {
        log_.Clear();
        std::vector<int> two = {1, 2};
        Utils::Shuffle(two);
        ASSERT_EQ(log_.Lines().size(), 1u);
        const std::string drawn = log_.Lines()[0].text;
        ASSERT_TRUE(drawn == "0" || drawn == "1");
        EXPECT_EQ(two, drawn == "1" ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
        (drawn == "1" ? swapped : kept) = true;
    }
    EXPECT_TRUE(swapped && kept);

    log_.Clear();
    std::vector<int> seven = {0, 1, 2, 3, 4, 5, 6};
    Utils::Shuffle(seven);
    // Seven elements take six steps, one fewer than the length, with one log line for each step.
    EXPECT_EQ(log_.Lines().size(), 6u);
    std::sort(seven.begin(), seven.end());
    EXPECT_EQ(seven, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(UtilsTest, ResizeCutsOrExtendsInPlace) {
    struct Case {
        int from;
        int to;
    };
    const Case cases[] = {{13, 13}, {13, 0}, {13, 5}, {5, 7}, {0, 3}};
    for (const Case& c : cases) {
        std::vector<int> list;
        for (int i = 0; i < c.from; ++i) list.push_back(i + 1);
        Utils::Resize(list, c.to, -1);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(c.to));
        // Kept elements are numbered from 1 and added ones are -1: going from 5 to 7 gives 1, 2,
        // 3, 4, 5, -1, -1.
        for (int i = 0; i < c.to; ++i) EXPECT_EQ(list[i], i < c.from ? i + 1 : -1) << c.from << "->" << c.to;
    }
    std::vector<int> list(13, 0);
    const std::size_t capacity = list.capacity();
    Utils::Resize(list, 5, 0);
    // An unchanged capacity shows that cutting keeps the list's storage and does not build a new
    // list.
    EXPECT_EQ(list.capacity(), capacity);
    EXPECT_THROW(Utils::Resize(list, -1, 0), std::invalid_argument);
    // The refused negative size leaves the list at the 5 elements it had.
    EXPECT_EQ(list.size(), 5u);
}

// The tile layout's fallback: shuffle and cut a copy, never the table.
TEST_F(UtilsTest, FallbackSpotsAreShuffledOnACopy) {
    // This declaration makes the copy. A reference here would let the shuffle and the cut below
    // change the shared table for the rest of the run.
    std::vector<Vec2> spots = GameParameters::randomPositionsSOS;
    Utils::Shuffle(spots);
    Utils::Resize(spots, 5, Vec2(0, 0));
    EXPECT_EQ(spots.size(), 5u);
    ASSERT_EQ(GameParameters::randomPositionsSOS.size(), 13u);
    EXPECT_EQ(GameParameters::randomPositionsSOS[0], Vec2(37, 72));
    EXPECT_EQ(GameParameters::randomPositionsSOS[12], Vec2(-23, -32));
}

TEST(ArrayLettersOrderWords, MapsEachLetterToItsOccurrenceInTheFirstWord) {
    struct Case {
        const char* w1;
        const char* w2;
        std::vector<int> map;
    };
    // Entry i tells where letter i of the second word stands in the first, and each place is used
    // once. For SERVE and SEVER, V is at 3, the second E at 4 and R at 2, giving 0, 1, 3, 4, 2.
    // The map is as long as the first word: extra letters are dropped, and places without a match
    // hold 99. Letter case and accents count.
    const Case cases[] = {
        {"SERVE", "SERVE", {0, 1, 2, 3, 4}},
        {"SERVE", "SEVER", {0, 1, 3, 4, 2}},
        {"SERVE", "VEERS", {3, 1, 4, 2, 0}},
        {"SERVE", "VERSE", {3, 1, 2, 0, 4}},
        {"KEEN", "KNEE", {0, 3, 1, 2}},
        {"KEEN", "KEEL", {0, 1, 2, 99}},
        {"KEEN", "KEEE", {0, 1, 2, 99}},
        {"KEEN", "keen", {99, 99, 99, 99}},
        {"KEEN", "KE", {0, 1, 99, 99}},
        {"", "ABC", {}},
        {"ABC", "", {99, 99, 99}},
        {"AB", "BAC", {1, 0}},
        {"ÉTÉS", "SÉTÉ", {3, 0, 1, 2}},
        {"ÉTÉS", "ETES", {99, 1, 99, 3}},
        {"МОРЕ", "РОМЕ", {2, 1, 0, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ArrayLettersOrderWords(c.w1, c.w2), c.map) << c.w1 << " / " << c.w2;
}

TEST(CodePoints, CountsCharactersNotBytes) {
    EXPECT_EQ(Utils::CodePoints("ÉTÉS").size(), 4u);
    EXPECT_EQ(Utils::CodePoints("МОРЕ"), U"МОРЕ");
    // A lead byte without its continuation becomes one replacement character, and the B after it
    // is kept. In the next check each byte of a cut-off sequence is replaced separately, giving
    // two.
    EXPECT_EQ(Utils::CodePoints(std::string("A\xC3") + "B"), U"A\uFFFDB");
    EXPECT_EQ(Utils::CodePoints("\xE2\x82"), U"\uFFFD\uFFFD");
}

TEST_F(UtilsTest, LocaleCode) {
    struct Case {
        std::optional<engine::LocaleInfo> locale;
        const char* code;
        const char* logged;
    };
    // The underscore stays even when the country is empty. A missing locale gives an empty code
    // and its own log line.
    const Case cases[] = {
        {engine::LocaleInfo{"fr", "CA"}, "fr_CA", "Android lang: fr_CA"},
        {engine::LocaleInfo{"nb", ""}, "nb_", "Android lang: nb_"},
        {std::nullopt, "", "locale null"},
    };
    for (const Case& c : cases) {
        log_.Clear();
        locale_->Set(c.locale);
        EXPECT_EQ(Utils::GetLocaleCode(), c.code);
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].text, c.logged);
    }
}

}  // namespace
