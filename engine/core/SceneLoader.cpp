#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
Vec2 ReadVec2(const nlohmann::json& v) { return {v.at(0).get<float>(), v.at(1).get<float>()}; }
Vec3 ReadVec3(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.size() > 2 ? v.at(2).get<float>() : 0.0f};
}
}  // namespace

void SceneLoader::ReadTransform(GameObject& object, const nlohmann::json& t) {
    Transform& tr = object.transform();
    if (t.contains("anchorMin")) tr.anchorMin = ReadVec2(t.at("anchorMin"));
    if (t.contains("anchorMax")) tr.anchorMax = ReadVec2(t.at("anchorMax"));
    if (t.contains("anchors")) tr.anchorMin = tr.anchorMax = ReadVec2(t.at("anchors"));
    if (t.contains("pivot")) tr.pivot = ReadVec2(t.at("pivot"));
    if (t.contains("size")) tr.sizeDelta = ReadVec2(t.at("size"));
    if (t.contains("position")) tr.localPosition = ReadVec3(t.at("position"));
    if (t.contains("anchoredPosition")) tr.SetAnchoredPosition(ReadVec2(t.at("anchoredPosition")));
    if (t.contains("scale")) tr.localScale = ReadVec3(t.at("scale"));
    if (t.contains("euler")) tr.localEulerAngles = ReadVec3(t.at("euler"));
}

GameObject& SceneLoader::Build(Engine& engine, const nlohmann::json& data, GameObject* parent) {
    GameObject& object = engine.CreateObject(data.value("name", "GameObject"), parent);
    object.SetTag(data.value("tag", ""));
    object.active_ = data.value("active", true);
    if (data.contains("transform")) {
        try {
            ReadTransform(object, data.at("transform"));
        } catch (const std::exception& e) {
            Log::Error("Bad transform on \"" + object.name() + "\": " + e.what());
        }
    }
    if (data.contains("components")) {
        for (const auto& entry : data.at("components")) {
            const std::string type = entry.value("type", "");
            std::unique_ptr<Component> component = engine.components().Create(type);
            if (!component) {
                Log::Error("Unknown component type \"" + type + "\" on \"" + object.name() + "\"");
                continue;
            }
            Component& added = object.AddComponent(std::move(component));
            try {
                added.Load(entry);
            } catch (const std::exception& e) {
                Log::Error("Bad " + type + " data on \"" + object.name() + "\": " + e.what());
            }
        }
    }
    if (data.contains("children"))
        for (const auto& child : data.at("children")) Build(engine, child, &object);
    // Active flags and enabled flags above were set directly.
    engine.NoteStructureChange();
    return object;
}

}  // namespace engine
