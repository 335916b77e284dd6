// The frame loop's rhythm: vsync sets it when the display runs at the target rate; the pacer
// holds it otherwise, and also when a driver ignores vsync.

#include <gtest/gtest.h>

#include <chrono>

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
        FramePacer pacer;
        pacer.WaitForNextFrame(60, vsync);
        const auto start = std::chrono::steady_clock::now();
        const Ticks delta = pacer.WaitForNextFrame(60, vsync);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15)) << vsync;
        EXPECT_GE(delta, SecondsToTicks(0.015)) << vsync;
        EXPECT_LE(delta, SecondsToTicks(FramePacer::kMaxDeltaSeconds)) << vsync;
    }
}

}  // namespace
}  // namespace engine
