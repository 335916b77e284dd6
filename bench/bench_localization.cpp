// One localization pass over 400 labels, 200 of them named after label keys (a plain and a rich
// kind in turn), against a bare loop that looks the same names up in a hash map and fills plain
// structs. A pass runs after a scene load or a language change; it should take a small part
// of one 60 Hz frame.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Parameters/InterfaceTexts.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kLabels = 400;
constexpr int kLanguages = InterfaceTexts::kLanguageCount;

// Every other label carries a key (cycling through the list), the others a name that is none.
std::string NameOf(int i) {
    if (i % 2 == 0) return std::string(InterfaceTexts::labelKeys[static_cast<std::size_t>(i / 2) % InterfaceTexts::kKeyCount]);
    return "label" + std::to_string(i);
}

void BM_SetGameLangage(benchmark::State& state) {
    engine::MemoryLogSink quiet;
    engine::ScopedLogSink scope(quiet);
    engine::Engine engine("/nonexistent");
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    for (int i = 0; i < kLabels; ++i) {
        engine::GameObject& go = engine.CreateObject(NameOf(i), &canvas);
        go.AddComponent<engine::Text>(i % 4 < 2 ? engine::TextKind::Plain : engine::TextKind::Rich).text = "label";
    }
    LocalizationManager& manager = engine.CreateObjectWith<LocalizationManager>("LocalizationManager");
    for (int lang = 0; lang < kLanguages; ++lang) manager.SetGameLangage(lang);  // tables built before timing
    int lang = 0;
    for (auto _ : state) {
        manager.SetGameLangage(lang);
        lang = (lang + 1) % kLanguages;
    }
    benchmark::DoNotOptimize(canvas.GetChild(0).GetComponent<engine::Text>()->text);
}

struct BareLabel {
    std::string name;
    std::string text;
};

void BM_BareHashMapFill(benchmark::State& state) {
    std::unordered_map<std::string, int> keys;
    for (std::size_t i = 0; i < InterfaceTexts::kKeyCount; ++i) keys.emplace(std::string(InterfaceTexts::labelKeys[i]), static_cast<int>(i));
    std::vector<std::vector<std::string>> tables;
    for (int l = 0; l < kLanguages; ++l) tables.push_back(InterfaceTexts::Get(l));
    std::vector<BareLabel> labels;
    for (int i = 0; i < kLabels; ++i) labels.push_back({NameOf(i), "label"});
    int lang = 0;
    for (auto _ : state) {
        const std::vector<std::string>& table = tables[static_cast<std::size_t>(lang)];
        for (BareLabel& label : labels) {
            const auto it = keys.find(label.name);
            if (it != keys.end()) label.text = table[static_cast<std::size_t>(it->second)];
        }
        benchmark::ClobberMemory();
        lang = (lang + 1) % kLanguages;
    }
    benchmark::DoNotOptimize(labels.front().text);
}

BENCHMARK(BM_SetGameLangage)->Name("SetGameLangage/400_labels")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareHashMapFill)->Name("bare_hash_map_fill/400_labels")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("Localization pass / bare hash-map fill", "SetGameLangage/400_labels", "bare_hash_map_fill/400_labels");
        r.PrintFrameShare("Localization pass over 400 labels", "SetGameLangage/400_labels");
    });
}
