#pragma once
// Keeps each benchmark's real time per iteration so that a benchmark's main can print its
// ratios to the bare baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = Key(run);
            // With --benchmark_repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_.count(name)) {
                seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real time of one iteration, in seconds; none when the benchmark did not run.
    std::optional<double> Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        if (it == seconds_.end()) return std::nullopt;
        return it->second;
    }

    void PrintRatio(const std::string& label, const std::string& ours, const std::string& bare) const {
        const auto a = Seconds(ours), b = Seconds(bare);
        if (!a || !b || *b <= 0) return;
        std::printf("%s: ratio %.2f (%.2f us against %.2f us)\n", label.c_str(), *a / *b, *a * 1e6, *b * 1e6);
    }

    // Share of one 60 Hz frame that a benchmark's iteration takes.
    void PrintFrameShare(const std::string& label, const std::string& name) const {
        if (const auto s = Seconds(name)) std::printf("%s: %.2f%% of a 60 Hz frame\n", label.c_str(), *s * 60 * 100);
    }

private:
    static std::string Key(const Run& run) {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }
    std::map<std::string, double> seconds_;
    std::set<std::string> medians_;
};

// The value at share `p` of the sorted times (0 when there are none).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

inline double P99(const std::vector<double>& v) { return Percentile(v, 0.99); }

// Times `frame` each iteration into `times` and shows their p99 as a counter.
template <class F>
void TimedFrames(benchmark::State& state, std::vector<double>& times, F frame) {
    times.clear();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p99_ms"] = P99(times) * 1e3;
}

// Runs the benchmarks named on the command line, then `report` with what they measured.
inline int RunAndReport(int argc, char** argv, const std::function<void(const RatioReporter&)>& report) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    report(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
