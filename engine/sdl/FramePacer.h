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
    // With `vsyncHolds` presenting sets the rhythm and only a frame that comes far too early
    // (a driver that ignores vsync) is held back.
    Ticks WaitForNextFrame(int targetFrameRate, bool vsyncHolds = false);

    static constexpr double kMaxDeltaSeconds = 0.1;

    // Whether presenting with vsync already holds the loop to the target: the display
    // refreshes at (about) the target rate. Sleeping as well would drift against the display
    // and drop a frame now and then, so the pacer then only measures.
    static bool VsyncHoldsRate(bool vsync, int refreshRate, int targetFrameRate);

private:
    double Now() const;
    double frequency_;
    std::uint64_t start_;
    double last_ = 0;
    double due_ = 0;
};

}  // namespace engine
