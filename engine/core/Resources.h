#pragma once
// Resources loaded by path without extension ("Sprites/clues", "Materials/SlotUI"):
// sprites, shared materials and object templates, from the assets folder. A missing
// resource is logged once with its path and reads as null.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string path;  // as asked for, without extension
    std::string file;  // the file on disk (.svg or .png)
};

// A material shared by every element that uses it; a colour set on it shows on all of them.
class Material {
public:
    std::string path;
    std::string shader;  // "tinted", "gradient", or "" for the plain one
    void SetColor(const std::string& property, Color color) { colors_[property] = color; }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    // Sprites drawn with a sprite of the material's own under or over them, in the element's
    // colour and untinted, so that a tinted shape can keep parts of its own colour.
    struct Layers {
        std::string under, over;  // sprite paths; empty: none
    };
    std::map<std::string, Layers> layers;  // by the element's sprite path
    const Layers* LayersOf(const std::string& spritePath) const {
        auto it = layers.find(spritePath);
        return it == layers.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Color> colors_;
};

// One object (with its children) described as data; copied by Engine::Instantiate.
struct Template {
    std::string path;
    std::string name;
    nlohmann::json data;
};

class Resources {
public:
    explicit Resources(std::string root);

    const std::string& root() const { return root_; }
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    std::shared_ptr<Material> LoadMaterial(std::string_view path);
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Scene description by scene name (assets/Scenes/<name>.json).
    std::shared_ptr<const nlohmann::json> LoadScene(std::string_view name);
    // Whether a scene of that name is in the assets folder (a loaded one, or its file); logs nothing.
    bool HasScene(std::string_view name) const;

    // Colour written as hex "rrggbb" or "rrggbbaa", or as an array of 3 or 4 floats.
    static Color ParseColor(const nlohmann::json& value);

private:
    std::string Resolve(std::string_view path, std::initializer_list<const char*> extensions) const;
    void ReportMissing(std::string_view kind, std::string_view path);
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& file, std::string_view path);

    std::string root_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> scenes_;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace engine
