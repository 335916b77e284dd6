// A staged busy frame of the game screen (13 tiles flying to their slots and the smoke playing:
// one engine step plus offscreen drawing), next to a bare SDL2 loop that draws as many
// rectangles and textures; both on the software renderer in the same run. Prints both p99s.

#include <benchmark/benchmark.h>

#include "OffscreenApp.h"
#include "RatioReporter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Debug/LevelStart.h"
#include "Scripts/Game/GameElementsHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TextCache.h"
#include "engine/services/DefaultServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Used twice: the number of tiles Stage() creates and, through the index k, the spread of their
// positions and letters. With 13 tiles the letters run from A to M.
constexpr int kFlyingTiles = 13;

// Construction order matters: the level is prepared before the scene loads, the scene settles
// before Stage() adds the tiles, and MakeBareTextures() comes last because it needs the text count
// that Stage() takes.
struct Bench : bench::OffscreenGame {
    Bench() : OffscreenGame(bench::MakeTempDir("velmora-bench-busy-"), true) {
        // A returned value is a description of the problem. The program exits here because timings
        // of an empty screen would mean nothing.
        if (auto problem = LevelStart::Prepare(1, 0, 0)) {
            std::fprintf(stderr, "cannot open a level: %s\n", problem->c_str());
            std::exit(1);
        }
        engine->LoadSceneNow("game");
        // These frames let the freshly loaded board settle, so its opening is not part of what
        // gets measured.
        for (int i = 0; i < 80; ++i) app->RunFrame();
        Stage();
        MakeBareTextures();
    }
    ~Bench() {
        // The textures belong to this struct. They are destroyed in the derived destructor, while
        // the base class still holds the app whose renderer made them.
        for (SDL_Texture* t : bareTextures) SDL_DestroyTexture(t);
    }

    // 13 tiles flying a long way down to the slots, and the smoke going on for the whole run.
    void Stage() {
        GameObject& content = engine->FindRequired("gameContent");
        for (int k = 0; k < kFlyingTiles; ++k) {
            GameObject* tile = engine->Instantiate("Templates/gameLetter", &content);
            // Start positions are 20 units apart: tile 0 at x = -120, tile 12 at x = 120, all at y
            // = 150.
            tile->transform().localPosition = {-120.0f + 20.0f * static_cast<float>(k), 150, 0};
            tile->GetComponentInChildren<Text>()->text = std::string(1, static_cast<char>('A' + k));
            // Targets are 14 units apart, from x = -90 for tile 0 to x = 78 for tile 12. The
            // duration of 1e6 seconds keeps the move running in every measured frame instead of
            // ending partway through the run.
            Tweens::MoveTo(*tile, {{"position", Vec3{-90.0f + 14.0f * static_cast<float>(k), -210, 0}},
                                   {"islocal", true}, {"time", 1e6}, {"easetype", "inoutcubic"}});
            Tweens::ScaleTo(*tile, {{"scale", Vec3{0.2f, 0.2f, 1}}, {"time", 1e6}, {"easetype", "inoutcubic"}});
        }
        GameObject& smoke = engine->FindRequired("Smoke");
        ParticleEffect& effect = smoke.RequireComponent<ParticleEffect>();
        effect.loop = true;
        effect.Play();
        // One frame passes with the tiles and smoke in place, so the counts below describe the
        // staged scene and not the board before it.
        app->RunFrame();
        // Counted once. The bare loop draws these fixed numbers even if the amount of smoke
        // changes from frame to frame. Whatever is not a Text counts as a rectangle.
        for (const UiDrawItem& item : UiSystem::Of(*engine).BuildDrawList(*engine)) {
            if (dynamic_cast<const Text*>(item.graphic)) ++texts;
            else ++rects;
        }
    }

    void MakeBareTextures() {
        SDL_Renderer* r = app->window().renderer();
        TTF_Font* font = app->renderer().texts().Font(40);
        for (int i = 0; i < texts; ++i) {
            // Every fourth texture is a longer string and the rest a single letter: with 8 texts,
            // numbers 0 and 4 are long and six are "E".
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, i % 4 ? "E" : "Monday Espresso", SDL_Color{255, 255, 255, 255});
            bareTextures.push_back(SDL_CreateTextureFromSurface(r, s));
            // The size has to be read before the surface is freed. The texture keeps its own copy
            // of the pixels.
            bareSizes.push_back({s->w, s->h});
            SDL_FreeSurface(s);
        }
    }

    int rects = 0;
    int texts = 0;
    // bareTextures and bareSizes run in parallel: entry i of one belongs to entry i of the other,
    // and both hold `texts` entries.
    std::vector<SDL_Texture*> bareTextures;
    std::vector<SDL_Point> bareSizes;
};

// Built on the first call and kept until the program exits. The library may call a benchmark
// function several times to find an iteration count, and this way the scene is not staged again
// each time. The benchmarks therefore carry on from each other's engine state.
Bench& Shared() {
    static Bench bench;
    return bench;
}

// Frame times in seconds, one list per benchmark, filled by TimedFrames and read again in main
// once the runs are over.
std::vector<double> busyTimes, bareTimes, stepTimes;

using bench::P99;

// Takes a copy, so sorting leaves the recorded order alone. An even count gives the upper of the
// two middle values: with 4 samples, index 2, the third smallest.
double P50(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


void BM_BusyGameFrame(benchmark::State& state) {
    Bench& b = Shared();
    bench::TimedFrames(state, busyTimes, [&] { b.app->RunFrame(); });
    state.counters["rects"] = b.rects;
    state.counters["texts"] = b.texts;
}
BENCHMARK(BM_BusyGameFrame)->Unit(benchmark::kMillisecond);

// The scripts and animations of that frame alone: one engine step, nothing drawn.
void BM_BusyGameStep(benchmark::State& state) {
    Bench& b = Shared();
    // Each step advances the engine by a fixed 1/60 s, whatever the real time it took.
    bench::TimedFrames(state, stepTimes, [&] { b.engine->Step(SecondsToTicks(1.0 / 60)); });
    state.counters["p50_us"] = P50(stepTimes) * 1e6;
    state.counters["p99_us"] = P99(stepTimes) * 1e6;
}
BENCHMARK(BM_BusyGameStep)->Unit(benchmark::kMicrosecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Bench& b = Shared();
    // The game's own renderer is used, so both sides draw to the same target with the same
    // backend.
    SDL_Renderer* r = b.app->window().renderer();
    bench::TimedFrames(state, bareTimes, [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < b.rects; ++i) {
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(90 + i % 60), 64, 55, 255);
            // Rectangle 0 covers the whole 720 by 1280 screen like a background; the others are 60
            // by 60 and scattered. For i = 20, x is 740 % 660 = 80 and y is 1060. The moduli keep
            // the small ones inside the screen: 659 + 60 is 719.
            SDL_Rect rect{(i * 37) % 660, (i * 53) % 1220, i == 0 ? 720 : 60, i == 0 ? 1280 : 60};
            SDL_RenderFillRect(r, &rect);
        }
        for (int i = 0; i < b.texts; ++i) {
            // The target has the texture's own size, so the copy involves no scaling.
            SDL_Rect dst{(i * 41) % 600, (i * 67) % 1200, b.bareSizes[static_cast<std::size_t>(i)].x,
                         b.bareSizes[static_cast<std::size_t>(i)].y};
            SDL_RenderCopy(r, b.bareTextures[static_cast<std::size_t>(i)], nullptr, &dst);
        }
        SDL_RenderPresent(r);
    });
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("Busy game frame (13 tiles flying, smoke) / bare SDL2 frame, mean", "BM_BusyGameFrame", "BM_BareSdlFrame");
        const double busy = P99(busyTimes), bare = P99(bareTimes);
        // Guards the division: with no usable bare time there is no ratio to print.
        if (bare > 0)
            std::printf("Busy game frame / bare SDL2 frame, p99 (goal: at most 2): ratio %.2f (%.2f ms against %.2f ms)\n",
                        busy / bare, busy * 1e3, bare * 1e3);
        // P50 gives 0 for an empty list, so a benchmark that was filtered out shows as 0.00 here.
        std::printf("Busy game frame p50 %.2f ms, bare SDL2 frame p50 %.2f ms\n", P50(busyTimes) * 1e3,
                    P50(bareTimes) * 1e3);
        if (!stepTimes.empty())
            std::printf("Busy board, scripts and animations per frame (goal: at most 50 us): p50 %.1f us, p99 %.1f us\n",
                        P50(stepTimes) * 1e6, P99(stepTimes) * 1e6);
    });
}
