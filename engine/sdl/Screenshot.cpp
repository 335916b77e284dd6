/*
 * Copies a rectangle of the renderer's output into a surface and saves it as PNG through
 * OutputFile. Capture hands its caller a surface to free, or null with the reason left in
 * SDL_GetError, which SavePng puts into its error text.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL2/SDL_image.h>

#include <memory>
#include <stdexcept>

#include "engine/services/OutputFile.h"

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
    // Put back before the result is looked at, so a failed read leaves the viewport unchanged too.
    SDL_RenderSetViewport(renderer, &viewport);
    if (rc != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool Screenshot::SavePng(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path, std::string* error) {
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(Capture(renderer, area), SDL_FreeSurface);
    if (!surface) {
        if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    try {
        OutputFile::Write(path, [&surface](const std::filesystem::path& temporary) {
            // IMG_SavePNG reports failure by its return value; throwing carries it out of the
            // callback.
            if (IMG_SavePNG(surface.get(), temporary.c_str()) != 0) throw std::runtime_error(SDL_GetError());
        });
    } catch (const OutputFile::Refused&) {
        // Must stand before the general handler, so that a refusal reaches the caller as an
        // exception instead of a false return.
        throw;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

}  // namespace engine
