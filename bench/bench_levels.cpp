// Building a level table from its embedded text, against a bare copy of the same strings.
// A frame at 60 Hz is 16.7 ms; the build should take a small part of one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "Scripts/Parameters/ALlevels.h"
#include "Scripts/Parameters/ENlevels.h"

namespace {

template <LevelTable (*Build)()>
void BM_BuildTable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Build());
}

template <const LevelTable& (*Table)()>
void BM_BareCopy(benchmark::State& state) {
    const LevelTable& source = Table();
    for (auto _ : state) {
        LevelTable copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_BuildTable<&ENlevels::Build>)->Name("English/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ENlevels::levelConfigArray>)->Name("English/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&ALlevels::Build>)->Name("German/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ALlevels::levelConfigArray>)->Name("German/bare_copy")->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanos;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.iterations > 0) nanos[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* language : {"English", "German"}) {
        const std::string build = std::string(language) + "/build", copy = std::string(language) + "/bare_copy";
        if (reporter.nanos.count(build) && reporter.nanos.count(copy))
            std::printf("%s: build %.1f us, bare copy %.1f us, ratio %.2f, %.2f%% of a 60 Hz frame\n", language,
                        reporter.nanos[build] / 1e3, reporter.nanos[copy] / 1e3, reporter.nanos[build] / reporter.nanos[copy],
                        100.0 * reporter.nanos[build] / 16.7e6);
    }
    benchmark::Shutdown();
    return 0;
}
