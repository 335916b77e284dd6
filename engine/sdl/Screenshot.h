#pragma once
// Reads what the renderer has drawn this frame (before it is presented) and writes it as PNG.

#include <string>

#include <SDL2/SDL.h>

namespace engine {

class Screenshot {
public:
    // The pixels of `area` of the current frame, RGBA32; null on failure (see SDL_GetError).
    static SDL_Surface* Capture(SDL_Renderer* renderer, const SDL_Rect& area);
    // Writes `area` of the current frame to `path` whole (see OutputFile); false with the
    // reason in `error`. Throws OutputFile::Refused when `path` is a folder or special file.
    static bool SavePng(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path,
                        std::string* error = nullptr);
};

}  // namespace engine
