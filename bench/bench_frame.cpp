// Per-frame cost of the engine's update: a scene of 300 objects, 100 running animations and a
// small script on some objects, against a bare loop doing the same arithmetic on plain
// structs. Prints the ratio of the two at the end of the run.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

constexpr int kObjects = 300;
constexpr int kAnimated = 100;
constexpr int kScripted = 50;
constexpr double kLongTime = 1e6;  // seconds: the animations outlast any run
const Ticks kFrame = SecondsToTicks(1.0 / 60);

// A trivial per-frame script that also receives a colour animation's updates.
class BenchFlicker : public Script {
    ENGINE_SCRIPT(BenchFlicker)
public:
    void Update() override { ++frames; }
    void OnColor(Color c) { color = c; }

    long frames = 0;
    Color color;
};

void BenchFlicker::BindMethods(MethodTable<BenchFlicker>& m) { m.Add("OnColor", &BenchFlicker::OnColor); }
ENGINE_REGISTER_SCRIPT(BenchFlicker);

// The scene: 300 objects, two thirds under one parent, a script on the first 50 and, when
// `animate`, 100 long animations: a third each colour values with an update callback, local
// moves and scales.
void RunScene(benchmark::State& state, bool animate) {
    MemoryLogSink quiet;
    ScopedLogSink scope(quiet);
    Engine engine("/nonexistent");
    InstallUiModule(engine);
    GameObject& content = engine.CreateObject("gameContent");
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        GameObject& go = engine.CreateObject("object" + std::to_string(i), i % 3 == 0 ? nullptr : &content);
        if (i < kScripted) go.AddComponent<BenchFlicker>();
        objects.push_back(&go);
    }
    for (int i = 0; animate && i < kAnimated; ++i) {
        GameObject& go = *objects[i];
        switch (i % 3) {
            case 0:
                // Objects without the script send their updates to one that has it.
                Tweens::ValueTo(go, {{"from", Color{1, 1, 1, 0}}, {"to", Color{1, 1, 1, 1}}, {"time", kLongTime},
                                     {"onupdate", "OnColor"}, {"onupdatetarget", objects[i % kScripted]}});
                break;
            case 1:
                Tweens::MoveTo(go, {{"position", Vec3{100, -50, 0}}, {"islocal", true}, {"time", kLongTime},
                                    {"easetype", "easeInOutCubic"}});
                break;
            default:
                Tweens::ScaleTo(go, {{"scale", Vec3{2, 2, 1}}, {"time", kLongTime}, {"easetype", "spring"}});
                break;
        }
    }
    for (auto _ : state) engine.Step(kFrame);
    std::size_t running = 0;
    for (GameObject* go : objects) running += go->runningTweens();
    if (running != (animate ? kAnimated : 0)) state.SkipWithError("animations ended during the run");
    if (engine.callbackErrors() != 0) state.SkipWithError("callbacks failed during the run");
    state.counters["animations"] = static_cast<double>(running);
}

void BM_EngineFrame(benchmark::State& state) { RunScene(state, true); }
BENCHMARK(BM_EngineFrame);

// The same scene with no animation, to show what the animations themselves cost.
void BM_EngineFrameNoAnimations(benchmark::State& state) { RunScene(state, false); }
BENCHMARK(BM_EngineFrameNoAnimations);

// The same work without the engine: the objects as plain structs, the animations as a loop.
struct PlainObject {
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    Color color;
    long frames = 0;
    bool scripted = false;
};

struct PlainAnimation {
    int object;
    int kind;
    Ease ease;
    Vec3 fromVec, toVec;
    Color fromColor, toColor;
    Ticks elapsed = 0, duration;
};

void BM_BareLoop(benchmark::State& state) {
    std::vector<PlainObject> objects(kObjects);
    for (int i = 0; i < kScripted; ++i) objects[i].scripted = true;
    std::vector<PlainAnimation> animations;
    const Ticks duration = SecondsToTicks(kLongTime);
    for (int i = 0; i < kAnimated; ++i) {
        const int kind = i % 3;
        const Ease ease = kind == 0 ? Ease::Linear : kind == 1 ? Ease::InOutCubic : Ease::Spring;
        animations.push_back({i, kind, ease, {}, kind == 1 ? Vec3{100, -50, 0} : Vec3{2, 2, 1}, Color{1, 1, 1, 0},
                              Color{1, 1, 1, 1}, 0, duration});
    }
    for (auto _ : state) {
        for (PlainObject& o : objects)
            if (o.scripted) ++o.frames;
        for (PlainAnimation& a : animations) {
            a.elapsed += kFrame;
            const float t = EvaluateEase(a.ease, static_cast<float>(static_cast<double>(a.elapsed) / a.duration));
            PlainObject& o = objects[a.object];
            if (a.kind == 0)
                o.color = Lerp(a.fromColor, a.toColor, t);
            else if (a.kind == 1)
                o.position = Lerp(a.fromVec, a.toVec, t);
            else
                o.scale = Lerp(a.fromVec, a.toVec, t);
        }
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoop);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("Engine frame (" + std::to_string(kObjects) + " objects, " + std::to_string(kAnimated) +
                         " animations) / bare loop",
                     "BM_EngineFrame", "BM_BareLoop");
        const auto frame = r.Seconds("BM_EngineFrame"), idle = r.Seconds("BM_EngineFrameNoAnimations"),
                   bare = r.Seconds("BM_BareLoop");
        if (frame && idle && bare && *bare > 0)
            std::printf("Animations alone (frame minus frame without them) / bare loop: ratio %.2f\n",
                        (*frame - *idle) / *bare);
    });
}
