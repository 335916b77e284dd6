/*
 * Builds a JSON snapshot by looking up the objects present in the running scene. Fields get their
 * null or false defaults first and are overwritten only when the object behind them is found, so
 * the keys are the same on every screen. The board supplies words and tiles, whose positions are
 * converted from engine screen points to picture pixels.
 */
#include "app/PlayerState.h"

#include <cmath>

#include "Scripts/Game/GameElementsHandler.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/headless/ScenarioDriver.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"

namespace {

using nlohmann::json;

// Widening to double before rounding keeps two-decimal values short in the JSON: 12.3456f gives
// 12.35, not a float's long tail.
double Rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Where an object is drawn: pixels of the picture from its top-left corner.
json PicturePoint(engine::Engine& engine, const engine::GameObject& object) {
    const engine::ScenarioDriver looks(engine, 0);
    const engine::Vec2 screen = looks.ScreenPointOf(object);
    // Screen y counts from the bottom and the picture's from the top: at a height of 1920, a
    // screen y of 1800 becomes py 120.
    return {{"px", Rounded(screen.x)}, {"py", Rounded(static_cast<float>(engine.settings().screenHeight) - screen.y)}};
}

// The board's words: found, or how many of their first letters clues show, and their slots.
json Words(engine::Engine& engine, const GameElementsHandler& board) {
    json words = json::array();
    for (std::size_t i = 0; i < board.wordsToFind.size(); ++i) {
        const int progress = i < board.wordsProgression.size() ? board.wordsProgression[i] : 0;
        // A progress of 50 is the mark of a found word, not a letter count; it must be tested
        // before progress is used as a number of letters.
        const bool found = progress == 50;
        std::string clueLetters;
        if (!found && progress > 0) {
            const auto letters = GameElementsHandler::Letters(board.wordsToFind[i]);
            // The second bound stops at the word's end should progress exceed its length. A
            // progress of 2 yields the first two letters.
            for (int k = 0; k < progress && k < static_cast<int>(letters.size()); ++k) clueLetters += letters[static_cast<std::size_t>(k)];
        }
        json slots = json::array();
        // The slot list may be shorter than the word list, and destroyed slots are skipped, so
        // `slots` can hold fewer points than the word has letters.
        if (i < board.slotsGoList.size())
            for (const auto& ref : board.slotsGoList[i])
                if (const engine::GameObject* slot = ref.TryGet()) slots.push_back(PicturePoint(engine, *slot));
        words.push_back({{"word", board.wordsToFind[i]}, {"found", found}, {"clueLetters", clueLetters}, {"slots", slots}});
    }
    return words;
}

// The dealt tiles in the word's order, where they stand on the board and in the picture (pixels
// from its top-left corner, where a tap lands on them).
json Tiles(engine::Engine& engine, const GameElementsHandler& board) {
    json tiles = json::array();
    for (const auto& ref : board.lettersGoList) {
        const engine::GameObject* tile = ref.TryGet();
        if (!tile) continue;
        const engine::Text* label = tile->GetComponentInChildren<engine::Text>(true);
        const auto p = tile->transform().localPosition;
        json entry = PicturePoint(engine, *tile);
        // A tile without a text still appears, with an empty letter, so its position isn't lost.
        entry["letter"] = label ? label->text : std::string();
        entry["x"] = Rounded(p.x);
        entry["y"] = Rounded(p.y);
        tiles.push_back(std::move(entry));
    }
    return tiles;
}

}  // namespace

nlohmann::json PlayerState(engine::Engine& engine) {
    json state;
    state["scene"] = engine.activeSceneName();

    state["currentLang"] = nullptr;
    state["currentDay"] = nullptr;
    state["currentLevel"] = nullptr;
    // Searches instead of calling Instance(), which would create the object when absent and so
    // change the state being reported.
    if (const TheTransporter* play = engine.FindObjectOfType<TheTransporter>()) {
        state["currentLang"] = play->currentLang;
        state["currentDay"] = play->currentDay;
        state["currentLevel"] = play->currentLevel;
    }

    state["clues"] = nullptr;
    // The clue count is read only when a preference store exists; otherwise it stays null.
    if (engine.services().prefs) state["clues"] = SaveManager::Instance().LoadClues();

    state["words"] = nullptr;
    state["tiles"] = nullptr;
    // Without a board this stays false, unlike the words and tiles, which stay null.
    state["panel"] = false;
    if (const GameElementsHandler* board = engine.FindObjectOfType<GameElementsHandler>()) {
        state["words"] = Words(engine, *board);
        state["tiles"] = Tiles(engine, *board);
        state["panel"] = board->phase() == GameElementsHandler::BoardPhase::Completing;
    }

    state["popup"] = false;
    state["popupPanel"] = nullptr;
    // A popup object that exists but isn't shown counts as no popup, so its panel id is left out.
    if (const PopupManager* popup = PopupManager::Existing(); popup && popup->isShown()) {
        state["popup"] = true;
        state["popupPanel"] = popup->GetActivePanelID();
    }
    return state;
}
