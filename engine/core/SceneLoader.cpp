/*
 * Turns a JSON description into live game objects, depth first. Build creates the object, fills in
 * its tag, active flag and transform, attaches and loads its components, and then calls itself for
 * the children. Errors in reading the transform or loading a component are caught and logged here,
 * so one bad part does not stop the rest of the tree.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Both readers throw on a value that is too short or not numeric; Build catches this around
// ReadTransform. A Vec3 with two numbers gets z = 0.
Vec2 ReadVec2(const nlohmann::json& v) { return {v.at(0).get<float>(), v.at(1).get<float>()}; }
Vec3 ReadVec3(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.size() > 2 ? v.at(2).get<float>() : 0.0f};
}
}  // namespace

// The order matters. "anchors" overrides the separate minimum and maximum, and "anchoredPosition"
// comes after the anchors and pivot it is measured from, replacing the x and y of "position" but
// keeping its z. In a parent 200 wide with a centred pivot, anchors at x = 1 and an anchored x of
// -10 give a local x of 100 - 10 = 90.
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
    // A damaged object still builds: what cannot be read is reported and left at its default.
    static const nlohmann::json kEmpty = nlohmann::json::object();
    // Anything but an object is read as an empty one, so the lookups below find nothing and a
    // default object results.
    const nlohmann::json& node = data.is_object() ? data : kEmpty;
    const auto text = [&](const char* key, const std::string& fallback) {
        const auto it = node.find(key);
        return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
    };
    // Created before any field is checked, so the caller gets a valid reference even for damaged
    // data and later messages can name the object.
    GameObject& object = engine.CreateObject(text("name", "GameObject"), parent);
    if (!data.is_object()) Log::Error("Damaged object under \"" + (parent ? parent->name() : std::string("the scene")) + "\": not an object");
    const auto badField = [&](const char* key, const char* want) {
        const auto it = node.find(key);
        if (it == node.end()) return false;
        Log::Error(std::string("Bad \"") + key + "\" on \"" + object.name() + "\": not " + want);
        return true;
    };
    if (const auto name = node.find("name"); name != node.end() && !name->is_string()) badField("name", "a text");
    object.SetTag(text("tag", ""));
    if (const auto active = node.find("active"); active != node.end()) {
        if (active->is_boolean())
            object.active_ = active->get<bool>();
        else
            badField("active", "true or false");
    }
    if (const auto transform = node.find("transform"); transform != node.end()) {
        // Fields read before an exception keep their new values; the remaining ones stay at their
        // defaults.
        try {
            ReadTransform(object, *transform);
        } catch (const std::exception& e) {
            Log::Error("Bad transform on \"" + object.name() + "\": " + e.what());
        }
    }
    if (const auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) badField("components", "a list");
        // The conditional yields a temporary copy of the list, so `entry` lives only as long as
        // this loop; a component that needs its data later must copy it in Load.
        for (const auto& entry : components->is_array() ? *components : nlohmann::json::array()) {
            const auto typeField = entry.is_object() ? entry.find("type") : entry.end();
            const std::string type = entry.is_object() && typeField != entry.end() && typeField->is_string() ? typeField->get<std::string>() : "";
            std::unique_ptr<Component> component = engine.components().Create(type);
            if (!component) {
                Log::Error("Unknown component type \"" + type + "\" on \"" + object.name() + "\"");
                continue;
            }
            Component& added = object.AddComponent(std::move(component));
            // The component is already on the object, so it stays there with whatever it had
            // loaded when Load throws.
            try {
                added.Load(entry);
            } catch (const std::exception& e) {
                Log::Error("Bad " + type + " data on \"" + object.name() + "\": " + e.what());
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) badField("children", "a list");
        // Children come last because their anchored positions are worked out from this object's
        // rectangle, which must be set by then.
        for (const auto& child : children->is_array() ? *children : nlohmann::json::array()) Build(engine, child, &object);
    }
    // Active flags and enabled flags above were set directly.
    engine.NoteStructureChange();
    return object;
}

}  // namespace engine
