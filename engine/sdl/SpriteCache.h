#pragma once
// Sprite pictures as textures. SVG sprites are rasterised at (about) the size they are drawn
// and kept per size; PNG sprites are loaded once and scaled when drawn.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Sprite;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class SpriteCache {
public:
    // Keeps at most `capacity` pictures and `byteBudget` bytes of pixels, beyond those drawn
    // in the current frame.
    explicit SpriteCache(SDL_Renderer* renderer, std::size_t capacity = 384, std::size_t byteBudget = kByteBudget);
    static constexpr std::size_t kByteBudget = 16u << 20;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The picture of `sprite` for drawing into width x height pixels; null when the file
    // cannot be read (logged once per file).
    const SpriteTexture* Get(const Sprite& sprite, int width, int height);
    // Same, by file name (.svg or .png).
    const SpriteTexture* GetFile(const std::string& file, int width, int height);
    // Rasterises (or loads) `file` at `rasterWidth`, a width that Get keeps pictures at (0 for a
    // PNG), unless it is kept already; true when it did. Failures are reported as by Get.
    bool Prepare(const std::string& file, int rasterWidth);
    // File and width of each picture drawn in the frame that EndFrame last ended.
    std::vector<std::pair<std::string, int>> KeysDrawnLastFrame() const;
    // A white pixel, for images without a sprite.
    SDL_Texture* White();

    // Frees the pictures not drawn this frame, least recently drawn first, while more than
    // `capacity` or more than `byteBudget` bytes are kept.
    void EndFrame();

    std::size_t size() const { return textures_.size(); }
    // Bytes of pixels kept now.
    std::size_t bytes() const { return bytes_; }
    // Width and height of each texture kept now.
    std::vector<std::pair<int, int>> TextureSizes() const {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [key, entry] : textures_) sizes.emplace_back(entry.picture.width, entry.picture.height);
        return sizes;
    }
    // How many pictures have been rasterised or loaded so far.
    std::uint64_t loadCount() const { return loads_; }

    // The pixel size an SVG is rasterised at to cover width x height: sizes above 64 pixels
    // step by an eighth of an octave, so a growing sprite is not rasterised every frame.
    static int QuantizeSize(double pixels);
    // The size in pixels an SVG rasterises at on its own, read from the width and height of
    // its root element when both are plain pixel lengths; none otherwise.
    static std::optional<std::pair<int, int>> DeclaredSvgSize(std::string_view text);

private:
    struct SvgInfo {
        bool ok = false;
        int width = 0;
        int height = 0;
    };
    struct Entry {
        SpriteTexture picture;
        std::uint64_t lastUsed = 0;
        bool prepared = false;  // made by Prepare and not drawn since
    };
    using Key = std::tuple<std::string, int, int>;

    const SvgInfo& Svg(const std::string& file);
    SpriteTexture Load(const std::string& file, bool svg, int width, int height);
    void ReportOnce(const std::string& file, const std::string& why);
    // Loads `file` at `width` into a new entry.
    std::map<Key, Entry>::iterator Insert(const std::string& file, bool svg, int width);

    SDL_Renderer* renderer_;
    std::size_t capacity_;
    std::size_t byteBudget_;
    std::size_t bytes_ = 0;
    SDL_Texture* white_ = nullptr;
    std::map<std::string, SvgInfo> svgs_;
    std::map<Key, Entry> textures_;
    std::map<std::string, bool> reported_;
    std::uint64_t frame_ = 0;
    std::uint64_t loads_ = 0;
};

}  // namespace engine
