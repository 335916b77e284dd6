// A scene transition between two 300-object scenes (fade-in, load, per-load set-up with texts
// and colours, fade-out) against the bare engine doing the same load with LoadSceneNow and as
// many plain frames. Prints the ratio and the share of a frame one transition frame takes.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Scripts/Managers/ScenesManager.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 300;
constexpr float kFade = 0.5f;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A camera, a canvas and 298 elements: images, and every sixth a label (some named by label keys).
std::string SceneJson(const std::string& tag) {
    static const char* keys[] = {"day1text", "day2text", "day3text", "settingsLang", "panelCoffeeText"};
    std::ostringstream out;
    out << R"({"objects":[{"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
        "components":[{"type":"Camera","orthographicSize":5}]},
        {"name":"Canvas","components":[{"type":"Canvas","sortingOrder":110}],"children":[)";
    for (int i = 0; i < kObjects - 2; ++i) {
        if (i) out << ",";
        const std::string name = i % 6 == 0 ? (i % 12 == 0 ? keys[(i / 12) % 5] : tag + "label" + std::to_string(i))
                                             : tag + "image" + std::to_string(i);
        out << R"({"name":")" << name << R"(","transform":{"position":[)" << (i % 10) * 60 - 300 << ","
            << (i / 10) * 40 - 600 << R"(,0],"size":[50,30]},"components":[)"
            << (i % 6 == 0 ? R"({"type":"Text","text":"?"})" : R"({"type":"Image","material":"Materials/SlotUI"})")
            << "]}";
    }
    out << "]}]}";
    return out.str();
}

// The game's overlay and materials beside two fixture scenes.
class Bed {
public:
    Bed() {
        const fs::path game(VELMORA_ASSETS_DIR);
        assets_.Write("Templates/CanvasScenesChanges.json", ReadFile(game / "Templates/CanvasScenesChanges.json"));
        for (const auto& entry : fs::directory_iterator(game / "Materials"))
            assets_.Write("Materials/" + entry.path().filename().string(), ReadFile(entry.path()));
        assets_.Write("Scenes/menu.json", SceneJson("m"));
        assets_.Write("Scenes/game.json", SceneJson("g"));
        platform_ = std::make_unique<engine::HeadlessPlatform>(engine::HeadlessOptionsWithPrefs(assets_.path().string()));
    }
    engine::HeadlessPlatform& platform() { return *platform_; }

private:
    engine::TempFolder assets_{"velmora-bench-"};
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

// Frames one transition takes from the request to the end of its fade-out.
int g_transitionFrames = 0;

void BM_Transition(benchmark::State& state) {
    Bed bed;
    engine::Engine& engine = bed.platform().engine();
    ScenesManager& scenes = ScenesManager::Instance();
    scenes.LoadImmediateScene("menu");
    bool toGame = true;
    int frames = 0;
    long transitions = 0;
    for (auto _ : state) {
        scenes.loadScene(toGame ? "game" : "menu", LoadingMode::Black, kFade, false);
        toGame = !toGame;
        while (scenes.animationPlaying) {
            engine.Step(engine::HeadlessPlatform::kFrameTicks);
            ++frames;
        }
        ++transitions;
    }
    g_transitionFrames = transitions ? static_cast<int>(frames / transitions) : 0;
    if (engine.callbackErrors() != 0) state.SkipWithError("callbacks failed during the run");
    state.counters["frames"] = g_transitionFrames;
}
BENCHMARK(BM_Transition)->Unit(benchmark::kMillisecond);

// The bare engine: the same two scenes loaded at once, then as many frames with nothing running.
void BM_LoadSceneNowAndFrames(benchmark::State& state) {
    Bed bed;
    engine::Engine& engine = bed.platform().engine();
    const int frames = g_transitionFrames > 0 ? g_transitionFrames : static_cast<int>(2 * kFade * 60);
    bool toGame = true;
    for (auto _ : state) {
        engine.LoadSceneNow(toGame ? "game" : "menu");
        toGame = !toGame;
        for (int i = 0; i < frames; ++i) engine.Step(engine::HeadlessPlatform::kFrameTicks);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LoadSceneNowAndFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("Transition between " + std::to_string(kObjects) + "-object scenes / LoadSceneNow and " +
                         std::to_string(g_transitionFrames) + " bare frames",
                     "BM_Transition", "BM_LoadSceneNowAndFrames");
        if (const auto s = r.Seconds("BM_Transition"); s && g_transitionFrames > 0)
            std::printf("One transition frame on average: %.2f%% of a 60 Hz frame\n",
                        *s / g_transitionFrames * 60 * 100);
    });
}
