#pragma once
// What the player sees, as one JSON object: the scene, the play state, the board's words (found,
// clue letters shown) and tiles, the clue count, and whether a popup or the level panel is open.
// Fields of screens that are not in the scene are null.

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

nlohmann::json PlayerState(engine::Engine& engine);
