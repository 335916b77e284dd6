/*
 * Turns strings into textures through SDL_ttf and keeps them in a map, so a label drawn again with
 * the same style costs one lookup. Get looks the label up, asks Font for a matching font on a
 * miss, renders, uploads and stores the result, stamping the entry with the current frame number.
 * EndFrame compares those stamps to choose what to free, so it has to run once per frame, after
 * the drawing. A pointer from Get stays good at least until that EndFrame returns.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/sdl/SdlError.h"

namespace engine {

namespace {
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

// Four bytes per pixel: a 200 x 30 label counts as 24000 bytes. Get adds this figure and EndFrame
// subtracts it for the same size, which keeps bytes_ balanced.
std::size_t PixelBytes(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile, std::size_t capacity, std::size_t byteBudget)
    : renderer_(renderer), fontFile_(std::move(fontFile)), capacity_(capacity), byteBudget_(byteBudget) {
    if (!TTF_WasInit()) throw SdlError("SDL_ttf is not started");
    TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), 16);
    if (!probe) throw SdlError::Last("cannot open the font " + fontFile_);
    // The probe is kept as the regular 16-pixel font, which Provides asks for later.
    fonts_[FontKey{fontFile_, 16, false}] = probe;
}

// Needs the renderer and SDL_ttf still running, since the textures belong to the one and the fonts
// to the other.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.text.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, const std::string& fontFile) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::string& file = fontFile.empty() ? fontFile_ : fontFile;
    FontKey key{file, pixelSize, bold};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        if (!reported_[file]) Log::Error("cannot open the font " + file + ": " + SDL_GetError());
        reported_[file] = true;
        // Falls back to the default font at the same size and weight. The recursion ends there,
        // because a failure of the default file returns null instead.
        if (file != fontFile_) return Font(pixelSize, bold);
        return nullptr;
    }
    // The style is a property of the open font, so bold and regular have separate FontKeys and
    // never switch each other's style.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_[key] = font;
    return font;
}

int TextCache::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

bool TextCache::Provides(char32_t character) {
    TTF_Font* font = Font(16);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(character)) != 0;
}

const TextTexture* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    // Sizes are limited before the key is built, so requests for 600 and 512 pixels share one
    // entry.
    const int pixelSize = std::min(style.pixelSize, kMaxPixelSize);
    const int wrapWidth = std::max(style.wrapWidth, 0);
    Key key{std::string(text), pixelSize, wrapWidth, static_cast<int>(style.align), style.bold, style.fontFile};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        // An entry without a texture records a failed render, which is therefore not tried again
        // while the entry is kept.
        return it->second.text.texture ? &it->second.text : nullptr;
    }
    TTF_Font* font = Font(pixelSize, style.bold, style.fontFile);
    TextTexture out;
    if (font) {
        // Alignment is also stored in the font, and labels of different alignment share that font,
        // so it is set before each render.
        TTF_SetFontWrappedAlign(font, style.align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                            : TTF_WRAPPED_ALIGN_LEFT);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, std::get<0>(key).c_str(), white,
                                                              static_cast<Uint32>(wrapWidth));
        ++renders_;
        if (surface) {
            out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            out.width = surface->w;
            out.height = surface->h;
            SDL_FreeSurface(surface);
            if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        }
        if (!out.texture && !reported_["render"]) {
            reported_["render"] = true;
            Log::Error(std::string("cannot render text: ") + SDL_GetError());
        }
    }
    auto& entry = entries_[std::move(key)];
    entry.text = out;
    bytes_ += PixelBytes(out.width, out.height);
    entry.lastUsed = frame_;
    return out.texture ? &entry.text : nullptr;
}

void TextCache::EndFrame() {
    if (entries_.size() > capacity_ || bytes_ > byteBudget_) {
        std::vector<std::pair<std::uint64_t, decltype(entries_)::iterator>> stale;
        // Labels stamped with the current frame are left out, so the cache may stay above its
        // limits when one frame draws a lot.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed != frame_) stale.emplace_back(it->second.lastUsed, it);
        std::sort(stale.begin(), stale.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Erasing from a std::map leaves the other collected iterators valid. The limits are
        // checked again before each removal, so no more is freed than needed.
        for (std::size_t i = 0; i < stale.size() && (entries_.size() > capacity_ || bytes_ > byteBudget_); ++i) {
            const TextTexture& text = stale[i].second->second.text;
            bytes_ -= PixelBytes(text.width, text.height);
            SDL_DestroyTexture(text.texture);
            entries_.erase(stale[i].second);
        }
    }
    ++frame_;
}

}  // namespace engine
