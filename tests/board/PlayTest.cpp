// Playing a level through the real input path: the deal, placed letters, found and wrong words,
// clues, the completion and a later launch on the same saves.

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Scripts/Managers/ColorsManager.h"

#include <algorithm>
#include <cmath>

namespace {

using board_test::BoardWorld;
using engine::Color;

// Plays levels through taps, swipes and keys and reads the result from the scene, the board's
// phase and the saves. Most tests put a known entry in place, open the level, wait until 1.1 s
// when input opens, and then spell words. A found word goes through Flying and Popping, a wrong
// one or a reset through Shrinking, and the last word leads to Completing. Saved progress has one
// number per word: 50 for a found word, otherwise the count of letters given by clues. Calling
// Start() again stands for a later launch on the same saves.
class PlayTest : public BoardWorld {
protected:
    // English entry 0 ("ACT", "CAT") at Monday level 0.
    void OpenCat() {
        PrepareOrders();
        // The order is prepared first and then changed at one position; both must be done before
        // Open builds the board.
        PutEntryAt(0, 0, 0);
        Open(1, 0, 0);
    }
};

TEST_F(PlayTest, FirstDealOfEntryZero) {
    OpenCat();
    // The title counts from 1 and leaves out surprise levels: of 317 levels in a day 29 carry no
    // number, which leaves 288.
    EXPECT_EQ(driver().Text("gameTitle2"), "Level 1/288");
    EXPECT_EQ(driver().Text("gameTitle"), "Monday Espresso");
    // Two slot rows of three at the bottom row, letters clear.
    ASSERT_EQ(board().slotsGoList.size(), 2u);
    // The middle letter of a three-letter word sits on the word's anchor, so slot 1 gives the
    // anchors -80 and 80 directly.
    EXPECT_FLOAT_EQ(Slots(0)[1]->transform().localPosition.x, -80);
    EXPECT_FLOAT_EQ(Slots(1)[1]->transform().localPosition.x, 80);
    for (int w = 0; w < 2; ++w)
        for (auto* slot : Slots(w)) {
            EXPECT_FLOAT_EQ(slot->transform().localPosition.y, -210);
            EXPECT_EQ(driver().TextColorOf(*slot).a, 0);
        }
    EXPECT_TRUE(Tiles().empty());
    // 0.3 s in, the scene's fade still holds the gate: a tap does nothing.
    At(0.3);
    driver().Tap("settings");
    EXPECT_FALSE(Popup().isShown());
    // One frame before 1.1 s the tiles are already there but input is still closed; seeing the
    // letters does not mean they can be tapped.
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
    // The tiles show word 0, "ACT", but any word of the level made from them counts, here word 1.
    TapTiles("CAT");
    // The gate closes with the last letter, so nothing can be tapped between the word and its
    // check.
    EXPECT_FALSE(GateOpen());
    ASSERT_TRUE(driver().StepUntil([&] { return board().phase() == GameElementsHandler::BoardPhase::Flying; }, 60));
    // The found word is saved at the check, before the flight, so leaving during the animation
    // keeps it.
    EXPECT_EQ(Progress(1, 0, 0), (std::vector<int>{0, 50}));
    const auto checkFrame = driver().frame();
    // After the flight the found word shows in its slots and "ACT" is dealt 0.625 s after the check.
    driver().StepFrames(37);
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Flying);
    driver().StepFrames(1);  // 0.625 s: 0.55 + 3 × 0.025
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Popping);
    EXPECT_EQ(driver().frame() - checkFrame, 38);
    EXPECT_EQ(TileLetters(), "ACT");
    // The highlight colour is read from the board instead of being written here, since it belongs
    // to the level's look.
    const Color highlight = board().currentHighlightColor;
    for (auto* slot : Slots(1)) {
        EXPECT_EQ(driver().SpriteOf(*slot), "Sprites/slot_found_letter");
        ExpectColor(driver().TextColorOf(*slot), highlight);
    }
}

TEST_F(PlayTest, WrongWordShowsTheErrorLookAndDealsAgain) {
    OpenCat();
    At(1.1);
    // "TCA" uses all three tiles but is neither of the two words, so the full length alone
    // triggers the check.
    TapTiles("TCA");
    ASSERT_TRUE(driver().StepUntil([&] { return board().phase() == GameElementsHandler::BoardPhase::Shrinking; }, 60));
    const auto checkFrame = driver().frame();
    const Color error = ColorsManager::HexToColor("f23d21");
    ASSERT_EQ(Tiles().size(), 3u);
    for (auto* tile : Tiles()) {
        EXPECT_EQ(driver().SpriteOf(*tile), "Sprites/register_letter_noword");
        EXPECT_EQ(driver().MaterialOf(*tile), "");
        ExpectColor(driver().TextColorOf(*tile), error);
    }
    // A wrong word writes nothing: there is not even a progress entry of zeros.
    EXPECT_FALSE(HasProgress(1, 0, 0));
    // 65 frames are 1.083 s and 66 are 1.1 s, so input must open on exactly that frame.
    driver().StepFrames(65);
    EXPECT_FALSE(GateOpen());
    driver().StepFrames(1);  // 1.1 s after the check
    EXPECT_TRUE(GateOpen());
    EXPECT_EQ(driver().frame() - checkFrame, 66);
    EXPECT_EQ(TileLetters(), "ACT");
    EXPECT_EQ(board().wordsProgression, (std::vector<int>{0, 0}));
}

TEST_F(PlayTest, ClueThenSwipeCompletesTheLevel) {
    OpenCat();
    At(1.1);
    TapTiles("CAT");
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
    ASSERT_EQ(Clues(), 10);
    driver().Tap("clues");
    EXPECT_EQ(Clues(), 9);
    EXPECT_EQ(driver().Text("clues-nb-bg"), "9");
    EXPECT_FLOAT_EQ(driver().Require("clues-nb-bg").transform().sizeDelta.x, 61);
    // The clue gave the first letter of "ACT", so word 0 counts 1 while "CAT" stays at 50.
    EXPECT_EQ(Progress(1, 0, 0), (std::vector<int>{1, 50}));
    // A clue letter is placed in the answer row as if it had been tapped, and at() throws if none
    // was placed.
    engine::GameObject& a = *board().registeredLetters.at(0);
    EXPECT_EQ(driver().Text(a), "A");
    EXPECT_EQ(driver().SpriteOf(a), "Sprites/register_letter_clue");
    EXPECT_EQ(driver().MaterialOf(a), "Materials/SlotClueUI");
    ExpectColor(driver().TextColorOf(a), ColorsManager::HexToColor("fcef19"));
    Seconds(0.5);
    // The row for three letters has a step of 31.5 and is centred on 0, so its first letter rests
    // at -31.5 after the half second of movement.
    EXPECT_NEAR(a.transform().localPosition.x, -31.5f, 1e-3f);

    // The A is already placed by the clue; only the two remaining letters are swiped.
    SwipeTiles("CT");
    ASSERT_TRUE(driver().StepUntil([&] { return board().phase() == GameElementsHandler::BoardPhase::Completing; }, 120));
    // On completion the per-word entry is removed, and the day's progress alone records the level.
    EXPECT_FALSE(HasProgress(1, 0, 0));
    EXPECT_EQ(DayProgress(1, 0), 1);
    EXPECT_EQ(TheTransporter::Instance().currentLevel, 1);
    EXPECT_EQ(driver().Text("panelNextFinishedText"), "Level 1 completed");
    EXPECT_EQ(driver().Text("panelNextCluesText"), "Here's your reward!");
    EXPECT_FALSE(driver().Text("panelNextCoffeeText").empty());
    // The sentence is not fixed, so the test compares it with the one the transporter kept.
    EXPECT_EQ(driver().Text("panelNextCoffeeText"), TheTransporter::Instance().LastRDString);
}

TEST_F(PlayTest, BadgeWidthsAndAnEmptyBalance) {
    OpenCat();
    At(1.1);
    // The width depends on the number of digits, so the balances sit on both sides of each change:
    // 9 and 10, 99 and 100, 999 and 1000.
    const std::pair<int, float> widths[] = {{9, 61}, {10, 73}, {99, 73}, {100, 86}, {999, 86}, {1000, 101}};
    for (auto [balance, width] : widths) {
        secure().SetInt("Clues", balance);
        // A change of 0 leaves the balance alone and makes the counter show what was just written
        // to the store.
        Counter().DeltaClues(0, false, 0);
        EXPECT_FLOAT_EQ(driver().Require("clues-nb-bg").transform().sizeDelta.x, width) << balance;
        EXPECT_EQ(driver().SpriteOf("clues"), "Sprites/clues");
    }
    secure().SetInt("Clues", 0);
    Counter().DeltaClues(0, false, 0);
    EXPECT_EQ(driver().SpriteOf("clues"), "Sprites/cluesplus");
    // With no clues left, neither the button nor its badge may place a letter, take the balance
    // below 0 or write progress; the three checks below cover this.
    driver().Tap("clues");
    driver().Tap("clues-nb-bg");
    EXPECT_EQ(Clues(), 0);
    EXPECT_TRUE(board().registeredLetters.empty());
    EXPECT_FALSE(HasProgress(1, 0, 0));
}

TEST_F(PlayTest, ClueAfterOwnLettersDealsAgainWithTheClueLetter) {
    OpenCat();
    At(1.1);
    // T and C occupy the first places of the answer row, where the clue's A belongs. The letters
    // have to go back before the clue can stand first, which is why the board deals again.
    TapTiles("TC");
    driver().Tap("clues");
    EXPECT_EQ(Clues(), 9);
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Shrinking);
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 120));
    ASSERT_EQ(board().registeredLetters.size(), 1u);
    EXPECT_EQ(driver().Text(*board().registeredLetters[0]), "A");
    // Only the clue letter survives the new deal; the player's own T and C are gone from the word
    // as well as from the row.
    EXPECT_EQ(board().registeredWord, "A");
    // Word 0 is at 1 and word 1 is untouched: letters the player placed are not saved, only clues
    // and found words.
    EXPECT_EQ(Progress(1, 0, 0), (std::vector<int>{1, 0}));
}

TEST_F(PlayTest, LaterLaunchResumesAndReplacesClueLetters) {
    OpenCat();
    At(1.1);
    TapTiles("CAT");
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
    driver().Tap("clues");
    ASSERT_EQ(Progress(1, 0, 0), (std::vector<int>{1, 50}));

    // A fresh start with nothing carried over but the saves; the order is not prepared again.
    Start();
    Open(1, 0, 0);
    // Checked right after Open, with no time stepped in between: found words stand in their slots
    // from the start and do not fly in again.
    for (auto* slot : Slots(1)) EXPECT_EQ(driver().SpriteOf(*slot), "Sprites/slot_found_letter");
    EXPECT_EQ(driver().Text(*Slots(1)[0]) + driver().Text(*Slots(1)[1]) + driver().Text(*Slots(1)[2]), "CAT");
    At(1.1);
    EXPECT_EQ(TileLetters(), "ACT");
    ASSERT_EQ(board().registeredLetters.size(), 1u);
    EXPECT_EQ(driver().Text(*board().registeredLetters[0]), "A");
    // The clue letter is put back from the saved count without being paid for again, so the
    // balance stays at 9.
    EXPECT_EQ(Clues(), 9);

    // Every word found but the level not completed: entering completes it, no tiles.
    secure().SetIntArray(SaveManager::ProgressionWordsKey(1, 0, 0), {50, 50});
    Start();
    Open(1, 0, 0);
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Completing);
    EXPECT_EQ(DayProgress(1, 0), 1);
    // Past the 1.1 s at which an ordinary level would have its tiles out, so none were dealt.
    At(1.2);
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(PlayTest, SurpriseLevelColoursEveryLetterByWordZero) {
    PrepareOrders();
    PutEntryAt(77, 0, 7);
    Open(1, 0, 7);
    EXPECT_EQ(driver().Text("gameTitle2"), "Surprise Level");
    // On a surprise level the letters are white and the palette colour goes on the tile behind
    // them.
    ExpectColor(board().currentHighlightColor, Color::White());
    At(1.1);
    const std::vector<std::string> palette = {"E35B52", "9BB828", "F5B41A", "AB7491"};
    // Word 0 "KEEN" is dealt; its tiles carry a shuffle of the first four palette colours.
    ASSERT_EQ(TileLetters(), "KEEN");
    std::vector<std::string> seen;
    for (auto* tile : Tiles()) {
        ExpectColor(driver().TextColorOf(*tile), Color::White());
        const Color c = driver().ColorOf(*tile);
        for (const auto& hex : palette) {
            const Color p = ColorsManager::HexToColor(hex);
            // Compares with a tolerance and without alpha. Each tile should match exactly one
            // palette colour; one that matches none leaves the list too short for the comparison
            // below.
            if (std::abs(p.r - c.r) < 1e-3f && std::abs(p.g - c.g) < 1e-3f && std::abs(p.b - c.b) < 1e-3f) seen.push_back(hex);
        }
    }
    // Which tile has which colour is random, so both lists are sorted. Being equal then means that
    // each of the four colours appears once, also on the two E tiles.
    std::sort(seen.begin(), seen.end());
    auto sorted = palette;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(seen, sorted);
    // "KNEE" takes the colours of KEEN's letters 0, 3, 1, 2, on its tiles and in its found slots.
    const auto& colours = board().supriseLettersColors;
    ASSERT_EQ(colours.size(), 2u);
    // K is letter 0 of KEEN, N is letter 3, and the two E's take letters 1 and 2 in turn, so equal
    // letters keep separate colours.
    const int map[] = {0, 3, 1, 2};
    for (int p = 0; p < 4; ++p) ExpectColor(colours[1][p], colours[0][map[p]]);
    TapTiles("KNEE");
    ASSERT_TRUE(driver().StepUntil([&] { return board().phase() == GameElementsHandler::BoardPhase::Popping; }, 120));
    for (int p = 0; p < 4; ++p) {
        ExpectColor(driver().ColorOf(*Slots(1)[p]), colours[0][map[p]]);
        EXPECT_EQ(driver().MaterialOf(*Slots(1)[p]), "");
    }
    // The ordinary level after the first surprise.
    Start();
    Open(1, 0, 8);
    // Index 8 is shown as 8 and not 9, because the surprise level at index 7 takes no number.
    EXPECT_EQ(driver().Text("gameTitle2"), "Level 8/288");
}

TEST_F(PlayTest, DamagedWordProgressReadsZeroOnceAndPlays) {
    // For a three-letter word 0 to 3 clue letters or 50 are valid. 7, -3 and 51 lie outside, and
    // 51 shows that only exactly 50 means found.
    const std::vector<std::vector<int>> cases = {{7, 0}, {-3, 50}, {51, 0}};
    for (const auto& saved : cases) {
        SCOPED_TRACE(testing::PrintToString(saved));
        Start();
        PrepareOrders();
        PutEntryAt(0, 0, 0);
        secure().SetIntArray(SaveManager::ProgressionWordsKey(1, 0, 0), saved);
        const auto before = Errors();
        Open(1, 0, 0);
        EXPECT_EQ(Errors(), before + 1);
        std::vector<int> expected = saved;
        // Only the damaged number is reset: {-3, 50} becomes {0, 50}, so the found word beside it
        // is kept.
        for (int& v : expected)
            if (v != 50 && (v < 0 || v > 3)) v = 0;
        EXPECT_EQ(board().wordsProgression, expected);
        At(1.1);
        EXPECT_TRUE(GateOpen());
        EXPECT_TRUE(board().registeredLetters.empty());
        driver().Tap("clues");
        EXPECT_EQ(board().registeredLetters.size(), 1u);
        // The damage is reported once on opening; using a clue afterwards works on the corrected
        // value and raises no second error.
        EXPECT_EQ(Errors(), before + 1);
        EXPECT_EQ(eng().callbackErrors(), 0u);
    }
}

TEST_F(PlayTest, ResetBackArrowAndTheHowToPlayOverlay) {
    PrepareOrders();
    PutEntryAt(0, 0, 0);
    Open(1, 0, 0, /*firstLaunch=*/true);
    ASSERT_NE(driver().Find("howtoplaybg"), nullptr);
    At(1.1);
    // Tapping the overlay removes it and also clears the first-launch flag, so it is not due again
    // on the next level.
    driver().Tap("howtoplaybg");
    EXPECT_EQ(driver().Find("howtoplaybg"), nullptr);
    EXPECT_FALSE(TheTransporter::Instance().firstLaunch);

    TapTiles("C");
    driver().Tap("reset");
    EXPECT_EQ(board().phase(), GameElementsHandler::BoardPhase::Shrinking);
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 120));
    EXPECT_TRUE(board().registeredLetters.empty());
    // The tapped C is back on the board with the others and nothing stays in the answer row.
    EXPECT_EQ(Tiles().size(), 3u);
    // Leaves the button's tap animation time to finish; its scale must return to exactly 1 on both
    // axes.
    Seconds(0.5);
    const auto scale = driver().Require("reset").transform().localScale;
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.y, 1);

    driver().Tap("gamePrevDetect");
    // The arrow only starts the change of scene: the transition is playing and names the menu as
    // its goal.
    EXPECT_TRUE(ScenesManager::Instance().animationPlaying);
    EXPECT_EQ(ScenesManager::Instance().nameSceneAnim, "menu");

    // Another run without the first-launch flag: the overlay is gone on its own.
    Start();
    Open(1, 0, 0);
    // One frame passes before the check, so the overlay may still exist straight after Open but
    // not beyond the first frame.
    Frames(1);
    EXPECT_EQ(driver().Find("howtoplaybg"), nullptr);
}

}  // namespace
