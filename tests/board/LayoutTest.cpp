// Board geometry: slot grid, answer row, size rule, tile scatter and the shown level number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../data/DataTestSupport.h"
#include "Scripts/Logic/LevelNumberCalculator.h"
#include "Scripts/Logic/SlotsLettersPositionCalculator.h"
#include "Scripts/Parameters/GameParameters.h"

namespace {

using Calc = SlotsLettersPositionCalculator;
using engine::Vec2;
using engine::Vec3;

// Checks the board's geometry as plain numbers, without opening a scene. The BoardLayout tests
// compare slot anchors, slot and answer-row positions and shown level numbers with worked values,
// using this helper's tolerance of 0.001 for positions. The ScatterTest cases then place a word's
// tiles from seeded or scripted draws and check either the spacing rule or the fallback to a fixed
// table. That table is shared static data, so one test also checks that it comes out unchanged.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(BoardLayout, AnchorsOfTheGrid) {
    struct Case {
        int letters, words;
        std::vector<Vec3> anchors;
    };
    // The last row stays at y -210 and full rows stack above it. The row step shrinks by 0.8 per
    // letter: 23 at 3 letters, 22.2 at 4, 21.4 at 5, 18.2 at 9. Words left over for the last row
    // are centred: 5 words of 3 letters put two at -80 and 80, and 4 words put one at 0.
    const Case cases[] = {
        {5, 4, {{-80, -188.6f}, {80, -188.6f}, {-80, -210}, {80, -210}}},
        {3, 5, {{-80, -187}, {0, -187}, {80, -187}, {-80, -210}, {80, -210}}},
        {3, 2, {{-80, -210}, {80, -210}}},
        {3, 3, {{-80, -210}, {0, -210}, {80, -210}}},
        {4, 3, {{-80, -187.8f}, {80, -187.8f}, {0, -210}}},
        {9, 2, {{0, -191.8f}, {0, -210}}},
        {3, 4, {{-80, -187}, {0, -187}, {80, -187}, {0, -210}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.words) + " words of " + std::to_string(c.letters));
        const auto anchors = Calc::GetMacroPositions(c.letters, c.words);
        // Stops this test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(anchors.size(), c.anchors.size());
        for (std::size_t i = 0; i < anchors.size(); ++i) ExpectNear(anchors[i], c.anchors[i]);
    }
}

TEST(BoardLayout, ColumnsByWordLength) {
    // Columns show as distinct x of the anchors of a word count that fills whole rows.
    const std::pair<int, int> cases[] = {{3, 3}, {4, 2}, {8, 2}, {9, 1}, {13, 1}};
    for (auto [letters, columns] : cases) {
        SCOPED_TRACE(letters);
        std::set<float> xs;
        // Six words fill rows of 3, 2 or 1 exactly. A partly filled row would add its own centred
        // x: 3 words of 4 letters give -80, 80 and 0, which would count as three columns instead
        // of two.
        for (const Vec3& a : Calc::GetMacroPositions(letters, 6)) xs.insert(a.x);
        EXPECT_EQ(static_cast<int>(xs.size()), columns);
    }
}

TEST(BoardLayout, SlotsAnswerRowAndSizes) {
    const auto slots = Calc::GetSlotsPositions(5, 4);
    ASSERT_EQ(slots.size(), 4u);
    // The first word is centred on its anchor at -80: the middle letter sits there and the others
    // follow in steps of 19.6.
    const float xs[] = {-119.2f, -99.6f, -80, -60.4f, -40.8f};
    ASSERT_EQ(slots[0].size(), 5u);
    for (int i = 0; i < 5; ++i) ExpectNear(slots[0][i], {xs[i], -188.6f, 0});
    EXPECT_NEAR(Calc::CalculateValue(5, 1, GameParameters::slotSizeAttenuation), 0.94f, 1e-5f);
    const float dy = Calc::CalculateValue(5, GameParameters::deltaYSlot, GameParameters::deltaYSlotAttenuation);
    // The answer row sits one and a half row steps above the top slot row: at 5 letters -188.6 +
    // 1.5 × 21.4 = -156.5, the y expected below.
    const float rowY = slots[0][0].y + 1.5f * dy;
    const auto row = Calc::GetRegisteredLettersPositions(5, rowY);
    // The answer-row step is 1.5 times the slot step, 29.4 against 19.6, and the same ratio gives
    // 21 against 14 at 13 letters. The row is centred on x 0 and lies at z -1.
    const float rx[] = {-58.8f, -29.4f, 0, 29.4f, 58.8f};
    ASSERT_EQ(row.size(), 5u);
    for (int i = 0; i < 5; ++i) ExpectNear(row[i], {rx[i], -156.5f, -1});

    // At 13 letters: slot step 14, answer-row step 21.
    const auto long13 = Calc::GetSlotsPositions(13, 3);
    EXPECT_NEAR(long13[0][1].x - long13[0][0].x, 14, 1e-4f);
    const auto row13 = Calc::GetRegisteredLettersPositions(13, 0);
    EXPECT_NEAR(row13[1].x - row13[0].x, 21, 1e-4f);
    // Of 13 letters the one at index 6 is the middle one, so a centred row puts it at 0.
    EXPECT_NEAR(row13[6].x, 0, 1e-4f);

    // A length of zero or below gives an empty row rather than an error.
    EXPECT_TRUE(Calc::GetRegisteredLettersPositions(0, 10).empty());
    EXPECT_TRUE(Calc::GetRegisteredLettersPositions(-2, 10).empty());
}

TEST(BoardLayout, ShownLevelNumber) {
    // Surprise levels take no number, so index 7 still gives 6 and index 8 gives 7. By 18 two have
    // been skipped (16), and by 316 it is 29 (287). A negative index passes through unchanged.
    const std::pair<int, int> cases[] = {{0, 0}, {6, 6}, {7, 6}, {8, 7}, {20, 18}, {316, 287}, {-1, -1}, {18, 16}};
    for (auto [index, shown] : cases) EXPECT_EQ(LevelNumberCalculator::GetRealLevelNumber(index), shown) << index;
}

class ScatterTest : public data_test::GameDataTest {};

TEST_F(ScatterTest, TilesInTheBandAndApartOrTheFallback) {
    struct Case {
        std::string word;
        float yMin;
    };
    // 3 and 5 letters at their layouts; 9 letters with the band of 8 words of 9 (minY 3).
    const Case cases[] = {{"CAT", -187 + 34.5f}, {"EARTH", -156.5f}, {"ABCDEFGHI", -55.4f}, {"ABCDEFGHIJKLM", -100}};
    // A copy, not a reference: it must keep the table as it was before the runs so that the
    // comparison at the end means something.
    const std::vector<Vec2> sos = GameParameters::randomPositionsSOS;
    int fallbacks = 0;
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(c.word + " seed " + std::to_string(seed));
            data_test::SeededRandom rnd(seed);
            const int length = static_cast<int>(c.word.size());
            // The spacing falls by 2 for each letter above three: 70 for CAT, 66 for EARTH, 58 for
            // nine letters and 50 for thirteen.
            const float p = 70.0f - 2.0f * static_cast<float>(length - 3);
            // Truncation goes towards zero, so CAT's -152.5 becomes -152 and the band starts at
            // -152 + 70 = -82; rounding down would give -83. Nine letters give -55 + 58 = 3.
            const int minY = static_cast<int>(std::trunc(c.yMin)) + static_cast<int>(p);
            // Cleared before each call, since the log line looked for below is the only sign of a
            // fallback and must come from this seed.
            devLog_.Clear();
            const auto pos = Calc::GetLettersPos(c.word, rnd, c.yMin);
            ASSERT_EQ(static_cast<int>(pos.size()), length);
            const bool fellBack = devLog_.Contains("bug evite");
            if (fellBack) {
                ++fallbacks;
                std::set<std::pair<float, float>> distinct;
                for (const Vec2& v : pos) {
                    distinct.insert({v.x, v.y});
                    // Fallback tiles must be entries of the table itself, hence the exact float
                    // comparison. The spacing rule is not applied to them; they only have to
                    // differ from each other.
                    EXPECT_NE(std::find_if(sos.begin(), sos.end(), [&](Vec2 s) { return s.x == v.x && s.y == v.y; }),
                              sos.end());
                }
                EXPECT_EQ(static_cast<int>(distinct.size()), length);
                continue;
            }
            for (std::size_t i = 0; i < pos.size(); ++i) {
                EXPECT_GE(pos[i].x, GameParameters::xMin);
                EXPECT_LT(pos[i].x, GameParameters::xMax);
                EXPECT_GE(pos[i].y, minY);
                EXPECT_LT(pos[i].y, GameParameters::yMax);
                // Looks at each pair once. Being the full spacing apart along one axis is enough:
                // two tiles at the same height pass if their x differ by p.
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_TRUE(std::fabs(pos[i].x - pos[j].x) >= p || std::fabs(pos[i].y - pos[j].y) >= p);
            }
        }
    // 13 tiles 50 apart in a band of 240 by 200 rarely fit: the fallback was met.
    EXPECT_GT(fallbacks, 0);
    // The fallback must not shuffle or shorten the shared table, or later calls would choose from
    // something else. Order counts here as well as content.
    const std::vector<Vec2> after = GameParameters::randomPositionsSOS;
    ASSERT_EQ(after.size(), sos.size());
    for (std::size_t i = 0; i < sos.size(); ++i) EXPECT_TRUE(after[i].x == sos[i].x && after[i].y == sos[i].y);
    EXPECT_TRUE(Calc::GetLettersPos("", *random_, 0).empty());
}

// A generator that hands out a script of draws, then repeats its last pair.
class ScriptedRandom final : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    // The bounds are ignored, so a script must hold values that fit the ranges asked for. After
    // the last draw the final value comes back on each further call. The list needs at least one
    // entry, because at() throws on an empty one.
    int Range(int, int) override {
        const int v = draws_.at(std::min(next_, draws_.size() - 1));
        ++next_;
        return v;
    }
    std::unique_ptr<engine::RandomSource> NewGenerator() override { return nullptr; }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

TEST_F(ScatterTest, ExactlyTheSpacingApartIsAccepted) {
    // 3 letters: P 70. The second candidate (69, 0) is too close, (70, 10) is exactly P away in x.
    ScriptedRandom rnd({0, 0, 69, 0, 70, 10, -69, 69, -70, 100});
    // The band starts at -70 + 70 = 0, so y 0 is allowed. Draws are taken as x, then y. For the
    // third tile (-69, 69) is less than 70 from (0, 0) on both axes and is refused, while (-70,
    // 100) passes.
    const auto pos = Calc::GetLettersPos("ABC", rnd, -70);
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos[1].x, 70);
    EXPECT_EQ(pos[1].y, 10);
    EXPECT_EQ(pos[2].x, -70);
    EXPECT_EQ(pos[2].y, 100);
    // Refused candidates are simply drawn again; a few of them do not bring on the fallback.
    EXPECT_FALSE(devLog_.Contains("bug evite"));
}

}  // namespace
