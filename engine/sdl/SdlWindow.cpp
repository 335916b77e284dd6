/*
 * Opens the window, picks a renderer for it and keeps the layout that turns input positions into
 * picture pixels. The constructor tries the hardware renderer first unless software is asked for,
 * falls back to the software one, and ends with UpdateLayout, which stores the output size and the
 * letterboxed viewport. The point conversions read those stored values, so after a resize
 * UpdateLayout has to run again or input lands beside what is drawn.
 */
#include "engine/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlError.h"

namespace engine {

namespace {

// A first window size that fits the desktop: at most the reference size, at most 90 % of
// the usable height.
void InitialWindowSize(const WindowOptions& options, int& width, int& height) {
    width = options.referenceWidth;
    height = options.referenceHeight;
    SDL_Rect usable;
    // Offscreen, or when the desktop cannot be measured, the reference size stands. With 1080
    // usable rows the limit is 972, so 720 x 1280 becomes 547 x 972 (546.75 rounded).
    if (options.offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    const int maxHeight = usable.h * 9 / 10;
    if (height > maxHeight) {
        height = maxHeight;
        width = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * options.referenceWidth /
                                                        options.referenceHeight)));
    }
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) : options_(options) {
    if (options_.referenceWidth <= 0 || options_.referenceHeight <= 0)
        throw SdlError("the reference size must be positive");
    int width = 0, height = 0;
    InitialWindowSize(options_, width, height);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) throw SdlError::Last("cannot open the window");
    if (!options_.offscreen) SDL_SetWindowMinimumSize(window_, 90, 160);

    const bool software = options_.offscreen || options_.software;
    if (!software) {
        Uint32 renderFlags = SDL_RENDERER_ACCELERATED;
        if (options_.vsync) renderFlags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, renderFlags);
        // A driver may refuse vsync, so the hardware renderer is tried again without it before
        // falling back to software.
        if (!renderer_ && options_.vsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The message is taken before the window goes, since that call may change SDL's last
        // error. A throwing constructor never reaches the destructor, so the window is freed here.
        SdlError error = SdlError::Last("cannot create a renderer");
        SDL_DestroyWindow(window_);
        throw error;
    }
    SDL_RendererInfo info;
    // Keeps what the renderer reports rather than what was asked for; the two differ after the
    // retry without vsync.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateLayout();
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

int SdlWindow::refreshRate() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

SDL_Rect SdlWindow::Letterbox(int outputWidth, int outputHeight, int referenceWidth, int referenceHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return {0, 0, 0, 0};
    // Compare aspects in integers: width / height against the reference's.
    const long long lhs = static_cast<long long>(outputWidth) * referenceHeight;
    const long long rhs = static_cast<long long>(outputHeight) * referenceWidth;
    // 1920 x 1080 against 720 x 1280: 1920 * 1280 exceeds 1080 * 720, so the height stays and the
    // width becomes 608 (607.5 rounded), giving {656, 0, 608, 1080}.
    int w = outputWidth, h = outputHeight;
    if (lhs > rhs)  // wider than the reference: bars left and right
        w = std::max(1, static_cast<int>(std::lround(static_cast<double>(outputHeight) * referenceWidth / referenceHeight)));
    else if (lhs < rhs)  // taller: bars above and below
        h = std::max(1, static_cast<int>(std::lround(static_cast<double>(outputWidth) * referenceHeight / referenceWidth)));
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

void SdlWindow::UpdateLayout() {
    int w = 0, h = 0;
    // The window size is in points, not pixels, so it serves only when the output size cannot be
    // read.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    outputWidth_ = w;
    outputHeight_ = h;
    viewport_ = Letterbox(w, h, options_.referenceWidth, options_.referenceHeight);
}

Vec2 SdlWindow::WindowToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return WindowToScreen(x, y, ww, wh, outputWidth_, outputHeight_, viewport_);
}

Vec2 SdlWindow::WindowToScreen(float x, float y, int windowWidth, int windowHeight, int outputWidth,
                               int outputHeight, const SDL_Rect& viewport) {
    // Points become pixels, then the bars are taken off and y is flipped. With a 360 x 640 window,
    // a 720 x 1280 output and no bars, (90, 160) gives (180, 960). Points over the bars are not
    // clamped: they come out negative or beyond the viewport's size.
    const float sx = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
    const float px = x * sx - viewport.x;
    const float py = y * sy - viewport.y;
    return {px, static_cast<float>(viewport.h) - py};
}

Vec2 SdlWindow::NormalizedToScreen(float nx, float ny) const {
    const float px = nx * outputWidth_ - viewport_.x;
    const float py = ny * outputHeight_ - viewport_.y;
    return {px, static_cast<float>(viewport_.h) - py};
}

}  // namespace engine
