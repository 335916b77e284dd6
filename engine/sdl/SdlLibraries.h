#pragma once
// SDL, SDL_image and SDL_ttf started for the lifetime of this object (one per process).

#include <string>

namespace engine {

class SdlLibraries {
public:
    // `videoDriver` empty: SDL's own choice (the desktop); "offscreen" or "dummy" draw into memory.
    // Throws SdlError when the video system cannot start (no display).
    explicit SdlLibraries(const std::string& videoDriver = "");
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    // The video driver SDL is using ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
};

}  // namespace engine
