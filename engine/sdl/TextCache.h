#pragma once
// Rendered text labels, cached by string, font size, wrap width and alignment. Glyphs are
// rendered white; colour and alpha are applied when drawing, so a fading label is rendered once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextLineAlign { Left, Center, Right };

// How a label is rendered; everything here is part of the cache key.
struct TextStyle {
    int pixelSize = 24;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at "\n"
    TextLineAlign align = TextLineAlign::Left;
    bool bold = false;
    std::string fontFile;  // empty: the cache's default font
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    // Throws SdlError when the font file cannot be opened.
    // Keeps at most `capacity` labels and `byteBudget` bytes of pixels, beyond those drawn in
    // the current frame.
    TextCache(SDL_Renderer* renderer, std::string fontFile, std::size_t capacity = 512,
              std::size_t byteBudget = kByteBudget);
    static constexpr std::size_t kByteBudget = 4u << 20;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const std::string& fontFile() const { return fontFile_; }

    // `text` in UTF-8; lines break at "\n" and, when the style's wrap width is above 0,
    // between words to fit that many pixels. Null for an empty text or a failure.
    const TextTexture* Get(std::string_view text, const TextStyle& style);
    const TextTexture* Get(std::string_view text, int pixelSize) {
        TextStyle style;
        style.pixelSize = pixelSize;
        return Get(text, style);
    }

    // A font file at a pixel size (opened once each); null on failure.
    TTF_Font* Font(int pixelSize, bool bold = false, const std::string& fontFile = "");
    int LineHeight(int pixelSize);
    // Whether the font has a glyph of its own for the character.
    bool Provides(char32_t character);

    // Frees the labels not drawn this frame, least recently drawn first, while more than
    // `capacity` or more than `byteBudget` bytes are kept.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }
    // Bytes of pixels kept now.
    std::size_t bytes() const { return bytes_; }
    // Pixel size of each font opened so far.
    std::vector<int> FontSizes() const {
        std::vector<int> sizes;
        for (const auto& [key, font] : fonts_) sizes.push_back(std::get<1>(key));
        return sizes;
    }
    // Width and height of each texture kept now.
    std::vector<std::pair<int, int>> TextureSizes() const {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [key, entry] : entries_) sizes.emplace_back(entry.text.width, entry.text.height);
        return sizes;
    }
    // How many labels have been rendered (not served from the cache) so far.
    std::uint64_t renderCount() const { return renders_; }

private:
    using Key = std::tuple<std::string, int, int, int, bool, std::string>;
    using FontKey = std::tuple<std::string, int, bool>;
    struct Entry {
        TextTexture text;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::size_t capacity_;
    std::size_t byteBudget_;
    std::size_t bytes_ = 0;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<Key, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
    std::map<std::string, bool> reported_;
};

}  // namespace engine
