#pragma once
// The game's portrait window and its renderer. The picture keeps the reference aspect,
// letterboxed inside whatever size the window has, and is drawn at the window's full pixel
// resolution (crisp on high-DPI screens). Offscreen, it is a fixed-size software surface.

#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"

namespace engine {

struct WindowOptions {
    std::string title = "Velmora Cup";
    int referenceWidth = 720;
    int referenceHeight = 1280;
    // No window on screen: SDL's offscreen driver and the software renderer, at the reference size.
    bool offscreen = false;
    bool vsync = true;
    // Forces the software renderer on screen too (tests, benchmarks).
    bool software = false;
};

class SdlWindow {
public:
    // Needs SdlLibraries alive. Throws SdlError when no window or renderer can be made.
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const WindowOptions& options() const { return options_; }
    bool vsync() const { return vsync_; }
    std::string rendererName() const;
    // The refresh rate of the display the window is on, in whole hertz; 0 when unknown.
    int refreshRate() const;

    // Re-reads the window's pixel size and places the letterboxed picture; call after a resize.
    void UpdateLayout();
    // Where the picture sits in the renderer's output, in pixels (origin top-left).
    const SDL_Rect& viewport() const { return viewport_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    // A point in window coordinates (origin top-left, as mouse events give it) in the
    // engine's screen pixels (origin at the picture's lower-left corner, +y up).
    Vec2 WindowToScreen(float x, float y) const;
    // A touch position (0 to 1 across the window) in the engine's screen pixels.
    Vec2 NormalizedToScreen(float nx, float ny) const;
    // WindowToScreen for given sizes: on a high-DPI screen the output has more pixels than
    // the window has points.
    static Vec2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int outputWidth,
                               int outputHeight, const SDL_Rect& viewport);

    // The largest rectangle of the reference aspect centred in an output of the given size.
    static SDL_Rect Letterbox(int outputWidth, int outputHeight, int referenceWidth, int referenceHeight);

private:
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    SDL_Rect viewport_{0, 0, 0, 0};
    int outputWidth_ = 0;
    int outputHeight_ = 0;
};

}  // namespace engine
