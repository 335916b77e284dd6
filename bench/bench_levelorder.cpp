// The level orders: drawing all seven on a fresh store against a bare shuffle of the 2219 table
// indexes, and loading them against a bare loop of the same 2226 store reads. Prints both ratios.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/services/MersenneRandomSource.h"
#include "engine/services/Services.h"

namespace {

namespace fs = std::filesystem;

// An engine whose services hold stores in a temporary folder (or in memory when `onDisk` is false).
class Bed {
public:
    // With onDisk false, dir_ stays empty and so does the data directory given to the stores.
    // mkdtemp writes the final name over the XXXXXX in place, which is why the pattern is a
    // mutable string.
    explicit Bed(bool onDisk) : engine_("/nonexistent") {
        if (onDisk) {
            std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data())) dir_ = pattern;
        }
        engine::PrefsOptions options;
        options.dataDirectory = dir_;
        services_.prefs = engine::SqlitePreferenceStores::Open(options);
        // The fixed seed gives each Bed the same random sequence, so runs can be compared.
        services_.random = std::make_unique<engine::MersenneRandomSource>(42u);
        // The engine is handed a pointer, not ownership; services_ has to outlive its use.
        engine_.SetServices(&services_);
    }
    ~Bed() {
        // The stores are closed before their folder is deleted, so no database file is still open
        // when it goes.
        services_.prefs.reset();
        // The error_code form reports a failed removal without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    engine::PreferenceStores& stores() { return *services_.prefs; }

private:
    // Members are destroyed in reverse order: the engine goes first, then the services, and the
    // log sink last. Anything the engine logs while shutting down still has a sink to go to.
    engine::MemoryLogSink quiet_;
    engine::ScopedLogSink scope_{quiet_};
    fs::path dir_;
    engine::Services services_;
    engine::Engine engine_;
};

void DrawOnFreshStore(benchmark::State& state, bool onDisk) {
    Bed bed(onDisk);
    for (auto _ : state) {
        state.PauseTiming();
        // Wiping happens with the timer paused, so the measured part is the drawing and storing of
        // the orders alone.
        bed.stores().Secure().DeleteAll();
        state.ResumeTiming();
        LevelsParameters::SetLevelOrder(1);
    }
}
void BM_SetLevelOrderFresh(benchmark::State& state) { DrawOnFreshStore(state, true); }
void BM_SetLevelOrderFreshInMemory(benchmark::State& state) { DrawOnFreshStore(state, false); }
BENCHMARK(BM_SetLevelOrderFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetLevelOrderFreshInMemory)->Unit(benchmark::kMicrosecond);

void BM_BareShuffle(benchmark::State& state) {
    std::mt19937 gen(42);
    std::vector<int> indexes(LevelsParameters::tableSize);
    for (auto _ : state) {
        // Refilling puts the indexes back in ascending order before each shuffle. The generator is
        // not reseeded, so successive passes give different permutations.
        std::iota(indexes.begin(), indexes.end(), 0);
        std::shuffle(indexes.begin(), indexes.end(), gen);
        benchmark::DoNotOptimize(indexes.data());
    }
}
BENCHMARK(BM_BareShuffle)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelOrder(benchmark::State& state) {
    // The Bed is not mentioned again, but it must stay alive: it supplies the stores that the
    // calls below work on.
    Bed bed(true);
    // The orders are stored once before timing, so the loop measures loading and not drawing.
    LevelsParameters::SetLevelOrder(1);
    for (auto _ : state) {
        auto orders = SaveManager::Instance().LoadLevelOrder();
        benchmark::DoNotOptimize(orders.data());
    }
}
BENCHMARK(BM_LoadLevelOrder)->Unit(benchmark::kMicrosecond);

// The same 2226 plain reads with the keys made beforehand.
void BM_BareStoreReads(benchmark::State& state) {
    Bed bed(true);
    LevelsParameters::SetLevelOrder(1);
    std::vector<std::string> keys;
    for (int d = 0; d < 7; ++d) {
        const std::string key = "OrderDay" + std::to_string(d);
        // Each day has one length entry plus one entry per level: 7 times (1 + 317) makes the 2226
        // reads.
        keys.push_back(engine::PlainIntArray::LengthKey(key));
        for (int i = 0; i < LevelsParameters::levelsPerDay; ++i) keys.push_back(engine::PlainIntArray::ElementKey(key, i));
    }
    engine::PlainPrefs& plain = bed.stores().Plain();
    for (auto _ : state) {
        // Summing the values and passing the sum on keeps the compiler from dropping the reads.
        long sum = 0;
        for (const std::string& key : keys) sum += plain.GetInt(key, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareStoreReads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        // These strings must match the registered function names, since results are looked up by
        // name.
        r.PrintRatio("SetLevelOrder on a fresh store / bare shuffle", "BM_SetLevelOrderFresh", "BM_BareShuffle");
        r.PrintRatio("SetLevelOrder in memory / bare shuffle", "BM_SetLevelOrderFreshInMemory", "BM_BareShuffle");
        r.PrintRatio("LoadLevelOrder / bare store reads", "BM_LoadLevelOrder", "BM_BareStoreReads");
    });
}
