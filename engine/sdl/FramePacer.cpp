#include "engine/sdl/FramePacer.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace engine {

FramePacer::FramePacer()
    : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), start_(SDL_GetPerformanceCounter()) {}

double FramePacer::Now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

Ticks FramePacer::WaitForNextFrame(int targetFrameRate) {
    double now = Now();
    if (targetFrameRate > 0) {
        const double period = 1.0 / targetFrameRate;
        if (due_ <= 0 || now - due_ > period) due_ = now;  // first frame, or fell behind: no catching up
        due_ += period;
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
