// Playing a level through the real input path: the deal, placed letters, found and wrong words,
// clues, the completion and a later launch on the same saves.

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Scripts/Managers/ColorsManager.h"

namespace {

using board_test::BoardWorld;
using engine::Color;

class PlayTest : public BoardWorld {
protected:
    // English entry 0 ("ACT", "CAT") at Monday level 0.
    void OpenCat() {
        PrepareOrders();
        PutEntryAt(0, 0, 0);
        Open(1, 0, 0);
    }
};

TEST_F(PlayTest, FirstDealOfEntryZero) {
    OpenCat();
    EXPECT_EQ(driver().Text("gameTitle2"), "Level 1/288");
    EXPECT_EQ(driver().Text("gameTitle"), "Monday Espresso");
    // Two slot rows of three at the bottom row, letters clear.
    ASSERT_EQ(board().slotsGoList.size(), 2u);
    EXPECT_FLOAT_EQ(Slots(0)[1]->transform().localPosition.x, -80);
    EXPECT_FLOAT_EQ(Slots(1)[1]->transform().localPosition.x, 80);
    for (int w = 0; w < 2; ++w)
        for (auto* slot : Slots(w)) {
            EXPECT_FLOAT_EQ(slot->transform().localPosition.y, -210);
            EXPECT_EQ(driver().TextColorOf(*slot).a, 0);
        }
    EXPECT_TRUE(Tiles().empty());
    At(1.1 - 1.0 / 60);
    EXPECT_EQ(TileLetters(), "ACT");
    EXPECT_FALSE(GateOpen());
    At(1.1);
    EXPECT_TRUE(GateOpen());
    EXPECT_TRUE(board().IsWaitingForInput());
}

TEST_F(PlayTest, FoundWordFliesAndTheNextWordIsDealt) {
    OpenCat();
    At(1.1);
    TapTiles("CAT");
    EXPECT_FALSE(GateOpen());
    ASSERT_TRUE(driver().StepUntil([&] { return board().phase() == GameElementsHandler::BoardPhase::Flying; }, 60));
    EXPECT_EQ(Progress(1, 0, 0), (std::vector<int>{0, 50}));
    const auto checkFrame = driver().frame();
    // After the flight the found word shows in its slots and "ACT" is dealt 0.625 s after the check.
    driver().StepFrames(37);
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Flying);
    driver().StepFrames(1);  // 0.625 s: 0.55 + 3 × 0.025
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Popping);
    EXPECT_EQ(driver().frame() - checkFrame, 38);
    EXPECT_EQ(TileLetters(), "ACT");
    const Color highlight = board().currentHighlightColor;
    for (auto* slot : Slots(1)) {
        EXPECT_EQ(driver().SpriteOf(*slot), "Sprites/slot_found_letter");
        ExpectColor(driver().TextColorOf(*slot), highlight);
    }
}

}  // namespace
