#pragma once
// A week played like a player on the real input path: every level's words spelled on their
// tiles, the rate popups closed by their grey buttons, a clue now and then, until the popup
// that ends the game. Shared by the English week and the week in every language.

#include <chrono>
#include <fstream>
#include <string>
#include <tuple>

#include "../menu/MenuTestSupport.h"
#include "Scripts/CluesCount.h"
#include "Scripts/Game/GameElementsHandler.h"

namespace menu_test {

// Resident memory of this process in kilobytes ("VmRSS"; "VmHWM" gives the peak).
inline long StatusKb(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}
inline long ResidentKb() { return StatusKb("VmRSS:"); }
inline long PeakResidentKb() { return StatusKb("VmHWM:"); }

class WeekWorld : public MenuWorld {
protected:
    // Counted over the days played.
    struct Played {
        int levels = 0;
        int words = 0;
        int clues = 0;
        int rejected = 0;
    };
    Played played;
    // A clue is asked for before every `clueEvery`-th word spelled (0: never).
    int clueEvery = 0;

    GameElementsHandler* Board() const { return eng().FindObjectOfType<GameElementsHandler>(); }
    bool PopupShown() const {
        PopupManager* popup = PopupManager::Existing();
        return popup && popup->isShown();
    }
    // Spells the board's target word on its tiles (tile k carries the word's letter k); tiles
    // a clue has placed no longer catch touches.
    void SpellTarget() {
        GameElementsHandler& board = *Board();
        const std::string& word = board.wordsToFind.at(static_cast<std::size_t>(board.FindFirstNonFoundWordIndex()));
        const std::size_t letters = GameElementsHandler::Letters(word).size();
        const auto tiles = driver().FindAll("gameLetter(Clone)");
        ASSERT_GE(tiles.size(), letters);
        for (std::size_t k = 0; k < letters; ++k) driver().Tap(*tiles[k]);
    }
    // A first launch past its how-to-play, back to the menu.
    void CloseHowToPlay() {
        driver().Tap("howtoplaybg");
        driver().Tap("gamePrevDetect");
        ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 200));
    }
    // From the days screen: `day`'s button, then its next row opens on the game screen.
    void OpenNextLevelOf(int day) {
        OpenDay(day);
        const int next = List().lastLevelUnlocked;
        ASSERT_NE(Row(next), nullptr);
        driver().Tap(Row(next)->gameObject());
        ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    }
    // After `day` was played: back on the days screen with the day complete, but for the last
    // day, which ends the game.
    void BackOnTheDaysScreenAfter(int day) {
        if (day == 6) return;
        ASSERT_TRUE(driver().StepUntil([&] { return Shown("menu"); }, 300));
        EXPECT_EQ(Text("textprogress" + std::to_string(day + 1)), "100%");
    }
    // Plays the open level list's day on the game screen until the game leaves the screen or
    // shows the end of the game. A word spelled whose board comes back waiting for the same
    // word was not accepted.
    void PlayDay(int day) {
        int guard = 0;
        std::tuple<int, int, int> spelled{-1, -1, -1};
        int lastLevel = -1;
        int clueAt = -1;
        while (eng().activeSceneName() == "game" && ++guard < 20000) {
            ASSERT_TRUE(driver().StepUntil(
                [&] {
                    if (eng().activeSceneName() != "game") return true;
                    if (PopupShown() && GateOpen()) return true;
                    GameElementsHandler* b = Board();
                    return b && b->IsWaitingForInput() && GateOpen();
                },
                2000))
                << "day " << day << " stalled";
            if (eng().activeSceneName() != "game") break;
            if (PopupShown()) {
                const int panel = PopupManager::Instance().activePanelID;
                if (panel == 5) return;  // the end of the game
                ASSERT_TRUE(panel == 3 || panel == 4) << panel;
                driver().Tap(panel == 3 ? "buttonRateGrey" : "buttonRateBisGrey");
                continue;
            }
            GameElementsHandler& board = *Board();
            const int target = board.FindFirstNonFoundWordIndex();
            const std::tuple<int, int, int> now{board.day, board.level, target};
            if (now == spelled) {
                ++played.rejected;
                ADD_FAILURE() << "day " << board.day << " level " << board.level << ": \""
                              << board.wordsToFind.at(static_cast<std::size_t>(target)) << "\" was not accepted";
                return;
            }
            if (board.level != lastLevel) {
                lastLevel = board.level;
                ++played.levels;
            }
            if (clueEvery > 0 && (played.words + 1) % clueEvery == 0 && clueAt != played.words && board.cluesCount &&
                board.cluesCount->HasClues()) {
                clueAt = played.words;
                driver().Tap("clues");
                ++played.clues;
                continue;
            }
            spelled = now;
            SpellTarget();
            ++played.words;
        }
    }
};

}  // namespace menu_test
