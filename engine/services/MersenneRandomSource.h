#pragma once
// The platform's uniform integer generator: a Mersenne twister seeded from the clock, or from
// a given seed in tests so that every draw repeats run after run.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "engine/services/Services.h"

namespace engine {

class MersenneRandomSource final : public RandomSource {
public:
    // Seeded from the clock.
    MersenneRandomSource();
    // Seeded for repeatable draws; generators made by NewGenerator are then seeded from this one.
    explicit MersenneRandomSource(std::uint32_t seed);

    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) override;
    std::unique_ptr<RandomSource> NewGenerator() override;

    static std::uint32_t ClockSeed();

private:
    std::mt19937 engine_;
    bool seeded_ = false;
};

}  // namespace engine
