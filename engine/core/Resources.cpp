/*
 * Finds sprites, materials, templates and scenes on disk and caches the outcome by path. The four
 * loads share one route: look in the cache, let Resolve turn the path into a file, then report it
 * missing or build the object, and store the result. A null result is stored too, so a path that
 * failed is not tried on disk again by this object. The maps are changed without a lock, so loads
 * must not overlap on different threads.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

Resources::Resources(std::string root) : root_(std::move(root)) {}

// Returns the first existing file in the order of the extensions, or an empty string when the path
// is refused or nothing matches; callers treat both as missing. With root "assets",
// "Sprites/clues" tries assets/Sprites/clues.svg before assets/Sprites/clues.png, so the .svg wins
// when both exist.
std::string Resources::Resolve(std::string_view path, std::initializer_list<const char*> extensions) const {
    // Paths come from code and data; keep them inside the assets folder.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return {};
    for (const char* ext : extensions) {
        // The extension is appended as text, so a dot in the name survives: "icons/v1.2" becomes
        // "icons/v1.2.svg".
        fs::path file = fs::path(root_) / (std::string(path) + ext);
        // With an error code, a failed file check counts as not found instead of throwing out of
        // the load.
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

void Resources::ReportMissing(std::string_view kind, std::string_view path) {
    // The kind is part of the key, so one path missing both as a sprite and as a material is
    // reported once for each.
    std::string key = std::string(kind) + ":" + std::string(path);
    if (reported_.count(key)) return;
    reported_[key] = true;
    Log::Error("Missing " + std::string(kind) + " resource \"" + std::string(path) + "\" (looked in " + root_ + ")");
}

std::shared_ptr<const nlohmann::json> Resources::ReadJson(const std::string& file, std::string_view path) {
    std::ifstream in(file);
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        Log::Error("Damaged resource \"" + std::string(path) + "\": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::string file = Resolve(path, {".svg", ".png"});
    std::shared_ptr<const Sprite> sprite;
    if (file.empty())
        ReportMissing("sprite", path);
    else
        sprite = std::make_shared<const Sprite>(Sprite{std::string(path), file});
    sprites_.emplace(std::string(path), sprite);
    return sprite;
}

// Hands out the cached object itself, not a copy, which is how a colour set by one holder reaches
// the others.
std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
    if (auto it = materials_.find(path); it != materials_.end()) return it->second;
    std::shared_ptr<Material> material;
    std::string file = Resolve(path, {".json"});
    if (file.empty()) {
        ReportMissing("material", path);
    } else if (auto json = ReadJson(file, path)) {
        material = std::make_shared<Material>();
        material->path = std::string(path);
        // An exception ends the reading but keeps the material: colours set before a bad one stay,
        // while later colours and the layers are not read. The caller still gets a non-null
        // material.
        try {
            material->shader = json->value("shader", "");
            if (json->contains("colors"))
                for (const auto& [name, value] : json->at("colors").items()) material->SetColor(name, ParseColor(value));
            if (json->contains("layers"))
                for (const auto& [sprite, layer] : json->at("layers").items())
                    material->layers[sprite] = {layer.value("under", std::string()), layer.value("over", std::string())};
        } catch (const std::exception& e) {
            Log::Error("Damaged material \"" + std::string(path) + "\": " + e.what());
        }
    }
    materials_.emplace(std::string(path), material);
    return material;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    std::shared_ptr<const Template> tmpl;
    std::string file = Resolve(path, {".json"});
    if (file.empty()) {
        ReportMissing("template", path);
    } else if (auto json = ReadJson(file, path)) {
        // An object, whose name (when it has one) is a text; anything else is a damaged file.
        const auto name = json->is_object() ? json->find("name") : json->end();
        // The is_object test comes first because for other values `name` is just an end iterator
        // and must not be dereferenced.
        if (!json->is_object() || (name != json->end() && !name->is_string())) {
            Log::Error("Damaged template \"" + std::string(path) + "\": " +
                       (json->is_object() ? "its name is not a text" : "not an object"));
        } else {
            // Without a name in the data, the last part of the path serves: "Cards/Clue" gives
            // "Clue".
            tmpl = std::make_shared<const Template>(Template{
                std::string(path), name != json->end() ? name->get<std::string>() : fs::path(std::string(path)).filename().string(),
                *json});
        }
    }
    templates_.emplace(std::string(path), tmpl);
    return tmpl;
}

std::shared_ptr<const nlohmann::json> Resources::LoadScene(std::string_view name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    std::shared_ptr<const nlohmann::json> scene;
    std::string file = Resolve("Scenes/" + std::string(name), {".json"});
    if (file.empty())
        ReportMissing("scene", name);
    else
        scene = ReadJson(file, name);
    scenes_.emplace(std::string(name), scene);
    return scene;
}

// The cache is asked first, so a scene that was tried and stored as null answers false without
// another look at the disk.
bool Resources::HasScene(std::string_view name) const {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second != nullptr;
    return !Resolve("Scenes/" + std::string(name), {".json"}).empty();
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hex digit: ") + c);
}
}  // namespace

// Throws on bad input, so callers must catch. For "#ff8000" the # is dropped and the pairs give
// 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because only six digits are left.
Color Resources::ParseColor(const nlohmann::json& value) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) throw std::invalid_argument("colour must be rrggbb or rrggbbaa: " + s);
        auto byte = [&](std::size_t i) { return static_cast<float>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f; };
        return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    }
    // Array numbers are taken as they are, neither divided by 255 nor clamped; a missing fourth
    // one means alpha 1.
    if (value.is_array() && (value.size() == 3 || value.size() == 4))
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
    throw std::invalid_argument("bad colour value: " + value.dump());
}

}  // namespace engine
