#pragma once
// What the player sees, as one JSON object: the scene, the play state, the board's words (found,
// clue letters shown) and tiles, the clue count, and whether a popup or the level panel is open.
// Fields of screens that are not in the scene are null.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

nlohmann::json PlayerState(engine::Engine& engine);

// Writes `text` to a temporary file beside `path`, flushes it to disk, then renames it over
// `path`, so that a reader finds the old file or the new one whole. Throws std::runtime_error.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text);
