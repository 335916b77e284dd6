#pragma once
// Game time in exact ticks. A tick is 1/705,600,000 s, which divides the common frame
// rates (24, 30, 48, 50, 60, 90, 100, 120, 144, 240 Hz) exactly, so timers fire on the same
// frame every run.

#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 705'600'000;

inline Ticks SecondsToTicks(double seconds) { return static_cast<Ticks>(std::llround(seconds * kTicksPerSecond)); }
inline constexpr double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

// The one frame clock; scripts read it, never the wall clock.
class FrameClock {
public:
    void Advance(Ticks delta) {
        delta_ = delta;
        now_ += delta;
        ++frameCount_;
    }
    Ticks now() const { return now_; }
    Ticks delta() const { return delta_; }
    std::int64_t frameCount() const { return frameCount_; }
    float time() const { return static_cast<float>(TicksToSeconds(now_)); }
    float deltaTime() const { return static_cast<float>(TicksToSeconds(delta_)); }

private:
    Ticks now_ = 0;
    Ticks delta_ = 0;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
