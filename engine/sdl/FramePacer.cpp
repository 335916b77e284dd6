#include "engine/sdl/FramePacer.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>

namespace engine {

FramePacer::FramePacer()
    : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), start_(SDL_GetPerformanceCounter()) {}

double FramePacer::Now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

bool FramePacer::VsyncHoldsRate(bool vsync, int refreshRate, int targetFrameRate) {
    // Displays report whole hertz: 59 or 60 for 59.94.
    return vsync && refreshRate > 0 && targetFrameRate > 0 && std::abs(refreshRate - targetFrameRate) <= 1;
}

Ticks FramePacer::WaitForNextFrame(int targetFrameRate, bool vsyncHolds) {
    double now = Now();
    if (targetFrameRate > 0) {
        const double period = 1.0 / targetFrameRate;
        if (vsyncHolds) {
            due_ = now - last_ < 0.75 * period ? last_ + period : 0;
        } else {
            if (due_ <= 0 || now - due_ > period) due_ = now;  // first frame, or fell behind: no catching up
            due_ += period;
        }
        // Sleep in whole milliseconds, then spin the last fraction for an even rhythm.
        while ((now = Now()) < due_) {
            const double left = due_ - now;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        }
    }
    const double delta = std::clamp(now - last_, 0.0, kMaxDeltaSeconds);
    last_ = now;
    return SecondsToTicks(delta);
}

}  // namespace engine
