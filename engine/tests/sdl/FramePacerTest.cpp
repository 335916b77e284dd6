// The frame loop's rhythm: vsync sets it when the display runs at the target rate; the pacer
// holds it otherwise, and also when a driver ignores vsync.

#include <chrono>

#include <gtest/gtest.h>

#include "engine/sdl/FramePacer.h"

namespace engine {
namespace {

TEST(FramePacerTest, VsyncHoldsTheRateOnlyWhenTheDisplayRunsAtTheTarget) {
    const struct {
        bool vsync;
        int refresh, target;
        bool holds;
    } cases[] = {
        {true, 60, 60, true},   {true, 59, 60, true},    {true, 61, 60, true},  {true, 120, 60, false},
        {true, 144, 60, false}, {true, 30, 60, false},   {false, 60, 60, false}, {true, 0, 60, false},
        {true, 60, 0, false},   {true, 30, 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramePacer::VsyncHoldsRate(c.vsync, c.refresh, c.target), c.holds)
            << c.vsync << " " << c.refresh << " Hz for " << c.target;
}

// A frame that comes right after the last one waits out the period, with or without vsync
// (a driver may claim vsync and not wait), so the loop never spins.
TEST(FramePacerTest, AFrameRightAfterTheLastWaitsOutThePeriod) {
    for (bool vsync : {false, true}) {
        const auto before = std::chrono::steady_clock::now();
        FramePacer pacer;
        pacer.WaitForNextFrame(60, vsync);
        const Ticks delta = pacer.WaitForNextFrame(60, vsync);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (vsync) {
            // Measured from the pacer's own last frame: under vsync a frame already 3/4 of a
            // period late does not wait.
            EXPECT_GE(delta, SecondsToTicks(0.75 / 60));
        } else {
            // The pacer keeps its rhythm, so a first frame that overslept on a busy machine
            // shortens the second: two frames still take two whole periods.
            EXPECT_GE(elapsed, 2.0 / 60 - 0.001);
        }
        EXPECT_LE(delta, SecondsToTicks(FramePacer::kMaxDeltaSeconds)) << vsync;
    }
}

}  // namespace
}  // namespace engine
