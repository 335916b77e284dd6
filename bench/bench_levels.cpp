// Building a level table from its embedded text, against a bare copy of the same strings.
// A frame at 60 Hz is 16.7 ms; the build should take a small part of one.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Parameters/ALlevels.h"
#include "Scripts/Parameters/InterfaceTexts.h"
#include "Scripts/Parameters/ENlevels.h"
#include "Scripts/Parameters/ESlevels.h"
#include "Scripts/Parameters/FRlevels.h"
#include "Scripts/Parameters/ITlevels.h"
#include "Scripts/Parameters/NLlevels.h"
#include "Scripts/Parameters/NOlevels.h"
#include "Scripts/Parameters/POlevels.h"
#include "Scripts/Parameters/RUlevels.h"
#include "Scripts/Parameters/SWlevels.h"

namespace {

// The build function is a template argument, so one body serves each language. The finished table
// is a temporary, so freeing it is part of the measured time as well.
template <LevelTable (*Build)()>
void BM_BuildTable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Build());
}

template <const LevelTable& (*Table)()>
void BM_BareCopy(benchmark::State& state) {
    // The source table is fetched before the loop. If this is its first use, building it stays out
    // of the copy's time.
    const LevelTable& source = Table();
    for (auto _ : state) {
        // The copy is made and destroyed in each pass, which matches the build benchmark, where
        // allocation and release are both timed.
        LevelTable copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

// Every registered table by language index, built fresh: all the game could ever build.
int BuildAll() {
    // Languages without a registered table are skipped and not counted, so the result can be lower
    // than kLanguageCount.
    int built = 0;
    for (int language = 0; language < InterfaceTexts::kLanguageCount; ++language)
        if (LevelTables::Has(language)) {
            benchmark::DoNotOptimize(LevelTables::BuildFresh(language));
            ++built;
        }
    return built;
}

void BM_BuildAll(benchmark::State& state) {
    int built = 0;
    // One iteration covers all registered tables, so the reported time is the total for the set
    // and not an average per table.
    for (auto _ : state) built = BuildAll();
    state.counters["tables"] = built;
}

// The same tables' strings copied as they stand.
void BM_BareCopyAll(benchmark::State& state) {
    // The pointers are collected before timing, and Get() is called here so that any building it
    // does is not charged to the copies. The tables must stay where they are while the pointers
    // are in use.
    std::vector<const LevelTable*> tables;
    for (int language = 0; language < InterfaceTexts::kLanguageCount; ++language)
        if (LevelTables::Has(language)) tables.push_back(&LevelTables::Get(language));
    for (auto _ : state)
        for (const LevelTable* table : tables) {
            LevelTable copy = *table;
            benchmark::DoNotOptimize(copy);
        }
    // Reported by both All benchmarks; equal numbers show that the two sides worked on the same
    // set of tables.
    state.counters["tables"] = static_cast<double>(tables.size());
}

// main finds results by these names, so each pair needs the same prefix followed by /build and
// /bare_copy. The unit affects just the printed table; main gets its values in seconds.
BENCHMARK(BM_BuildAll)->Name("All/build")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopyAll)->Name("All/bare_copy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTable<&ENlevels::Build>)->Name("English/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ENlevels::levelConfigArray>)->Name("English/bare_copy")->Unit(benchmark::kMicrosecond);
// The ALlevels table is registered as German. The name given here, not the class prefix, is what
// main looks up.
BENCHMARK(BM_BuildTable<&ALlevels::Build>)->Name("German/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ALlevels::levelConfigArray>)->Name("German/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&ESlevels::Build>)->Name("Spanish/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ESlevels::levelConfigArray>)->Name("Spanish/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&FRlevels::Build>)->Name("French/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&FRlevels::levelConfigArray>)->Name("French/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&ITlevels::Build>)->Name("Italian/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&ITlevels::levelConfigArray>)->Name("Italian/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&SWlevels::Build>)->Name("Swedish/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&SWlevels::levelConfigArray>)->Name("Swedish/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&RUlevels::Build>)->Name("Russian/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&RUlevels::levelConfigArray>)->Name("Russian/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&NLlevels::Build>)->Name("Dutch/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&NLlevels::levelConfigArray>)->Name("Dutch/bare_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTable<&NOlevels::Build>)->Name("Norwegian/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&NOlevels::levelConfigArray>)->Name("Norwegian/bare_copy")->Unit(benchmark::kMicrosecond);
// Adding a language takes a pair like this one and the same name in the list in main; without the
// latter its ratio is not printed.
BENCHMARK(BM_BuildTable<&POlevels::Build>)->Name("Portuguese/build")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCopy<&POlevels::levelConfigArray>)->Name("Portuguese/bare_copy")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("every registered table built / bare copy", "All/build", "All/bare_copy");
        // Empty when the benchmark has no result, for instance because a filter left it out. The
        // goal line is then skipped.
        if (const auto all = r.Seconds("All/build")) {
            int registered = 0;
            // Has() adds 1 for a registered table and 0 for a missing one.
            for (int language = 0; language < InterfaceTexts::kLanguageCount; ++language) registered += LevelTables::Has(language);
            constexpr double kGoalMs = 15.0;
            // A missing table outranks the time: with one table short, even 5 ms gives "not all
            // tables yet". With all present, exactly 15.0 ms is "met" and 15.2 ms is "missed".
            std::printf("%d of %d tables ready in %.2f ms (goal: all %d in %.0f ms): %s\n", registered,
                        InterfaceTexts::kLanguageCount, *all * 1e3, InterfaceTexts::kLanguageCount, kGoalMs,
                        registered < InterfaceTexts::kLanguageCount ? "not all tables yet"
                        : *all * 1e3 <= kGoalMs                     ? "met"
                                                                    : "missed");
        }
        // The loop variable is a std::string because the names below are built with +, which two
        // plain literals do not support. The order here sets the order of the printed lines.
        for (const std::string language : {"English", "German", "Spanish", "French", "Italian", "Swedish", "Portuguese", "Russian", "Dutch", "Norwegian"}) {
            r.PrintRatio(language + " table built on first use / bare copy", language + "/build", language + "/bare_copy");
            r.PrintFrameShare(language + " table built on first use", language + "/build");
        }
    });
}
