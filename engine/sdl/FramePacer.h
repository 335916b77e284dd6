#pragma once
// Holds the frame loop to the engine's target frame rate on top of (or without) vsync, and
// measures the time each frame took.

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

class FramePacer {
public:
    FramePacer();

    // Sleeps until the next frame is due at `targetFrameRate` (0 or less: no waiting) and
    // returns the time since the previous call, at most `maxDelta` (a stall, a dragged window).
    Ticks WaitForNextFrame(int targetFrameRate);

    static constexpr double kMaxDeltaSeconds = 0.1;

private:
    double Now() const;
    double frequency_;
    std::uint64_t start_;
    double last_ = 0;
    double due_ = 0;
};

}  // namespace engine
