/*
 * Starts SDL, SDL_image and SDL_ttf together, undoing the earlier ones when a later one fails, and
 * shuts them down in reverse.
 */
#include "engine/sdl/SdlLibraries.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/sdl/SdlError.h"

namespace engine {

// Reads SDL's current error text, so it must be called before another SDL call can replace it.
SdlError SdlError::Last(const std::string& what) { return SdlError(what + ": " + SDL_GetError()); }

SdlLibraries::SdlLibraries(const std::string& videoDriver) {
    // Hints are set before SDL_Init, which picks the video driver.
    if (!videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver.c_str());
    // Mouse and touch are fed separately; neither should imitate the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A click that focuses the window is also a tap.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError::Last("cannot start the video system");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        // The message is copied before the shutdown calls, which could clear or change it. The
        // destructor does not run for a constructor that throws, so the cleanup has to happen
        // here.
        SdlError error = SdlError::Last("cannot start SDL_image");
        SDL_Quit();
        throw error;
    }
    if (TTF_Init() != 0) {
        SdlError error = SdlError::Last("cannot start SDL_ttf");
        IMG_Quit();
        SDL_Quit();
        throw error;
    }
}

SdlLibraries::~SdlLibraries() {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

std::string SdlLibraries::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running, and a std::string cannot be built from that.
    return name ? name : "";
}

}  // namespace engine
