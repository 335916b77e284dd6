#include "engine/sdl/Screenshot.h"

#include <SDL2/SDL_image.h>

namespace engine {

SDL_Surface* Screenshot::Capture(SDL_Renderer* renderer, const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0) {
        SDL_SetError("empty picture");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Reading goes through the whole output, not the letterboxed viewport.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetViewport(renderer, nullptr);
    const int rc = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    SDL_RenderSetViewport(renderer, &viewport);
    if (rc != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool Screenshot::SavePng(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path, std::string* error) {
    SDL_Surface* surface = Capture(renderer, area);
    if (!surface) {
        if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error) *error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
