// The game's default font, opened for a test that asks which characters it has a glyph for.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>

#include "engine/sdl/FontLocator.h"

namespace engine_test {

class DefaultFont {
public:
    // False with the reason in `error` when SDL_ttf or the font cannot be opened.
    bool Open(std::string* error) {
        if (TTF_Init() != 0) {
            *error = TTF_GetError();
            return false;
        }
        ttf_ = true;
        const auto file = engine::FontLocator::Resolve("", error);
        if (!file) return false;
        font_ = TTF_OpenFont(file->c_str(), 16);
        if (!font_) *error = TTF_GetError();
        return font_ != nullptr;
    }
    ~DefaultFont() {
        if (font_) TTF_CloseFont(font_);
        if (ttf_) TTF_Quit();
    }
    bool Provides(char32_t c) const { return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0; }

private:
    TTF_Font* font_ = nullptr;
    bool ttf_ = false;
};

}  // namespace engine_test
