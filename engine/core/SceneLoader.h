#pragma once
// Builds scene objects from their data description (scenes and templates share one form):
//   { "name", "tag", "active", "transform": {...}, "components": [{"type", ...}], "children": [...] }

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameObject;

class SceneLoader {
public:
    // Builds one object and its children under `parent` (null: scene root). Bad component
    // entries are logged and skipped; activation callbacks wait for the caller.
    static GameObject& Build(Engine& engine, const nlohmann::json& data, GameObject* parent);
    static void ReadTransform(GameObject& object, const nlohmann::json& data);
};

}  // namespace engine
