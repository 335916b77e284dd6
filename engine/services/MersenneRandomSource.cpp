/*
 * Draws integers from an engine whose seed is either given or mixed from the clock and a
 * process-wide counter. `seeded_` remembers which, and NewGenerator passes that choice on, so
 * generators descended from one given seed repeat together.
 */
#include "engine/services/MersenneRandomSource.h"

#include <atomic>
#include <chrono>

namespace engine {

std::uint32_t MersenneRandomSource::ClockSeed() {
    // Two generators made in the same clock tick still differ.
    static std::atomic<std::uint32_t> counter{0};
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) >> 32),
                      counter.fetch_add(1)};
    std::uint32_t seed = 0;
    seq.generate(&seed, &seed + 1);
    return seed;
}

MersenneRandomSource::MersenneRandomSource() : engine_(ClockSeed()) {}

MersenneRandomSource::MersenneRandomSource(std::uint32_t seed) : engine_(seed), seeded_(true) {}

int MersenneRandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

std::unique_ptr<RandomSource> MersenneRandomSource::NewGenerator() {
    // This takes a draw from the engine, so it shifts the results of later Range calls.
    if (seeded_) return std::make_unique<MersenneRandomSource>(static_cast<std::uint32_t>(engine_()));
    return std::make_unique<MersenneRandomSource>();
}

}  // namespace engine
