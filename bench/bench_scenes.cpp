// The busiest frames of the days screen and of the board's end-of-level panel, each next to a bare
// SDL2 loop that draws as many rectangles and textures at the same places, in the same run, on
// the software renderer:
// - the settings popup fading in over the days screen;
// - the next-level panel sliding in with its smoke.
// Also the scripts and animations alone (one engine step, no drawing) at those moments and on
// the board with 13 tiles flying and the smoke playing (goal: at most 50 us a frame).
// Prints p50 and p99 of each.

#include <benchmark/benchmark.h>

#include "OffscreenApp.h"
#include "RatioReporter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Debug/LevelStart.h"
#include "Scripts/Managers/PanelNextManager.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/PopupPanelId.h"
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

#ifndef VELMORA_GAME_BINARY
#define VELMORA_GAME_BINARY "velmora-cup"
#endif

namespace {

using namespace engine;

const Ticks kFrame = SecondsToTicks(1.0 / 60);

std::filesystem::path MakeTempDir() { return bench::MakeTempDir("velmora-bench-scenes-"); }

// The game on the offscreen app, and a bare copy of what one of its frames draws.
struct SceneBench : bench::OffscreenGame {
    explicit SceneBench(const std::filesystem::path& data) : OffscreenGame(data, true) {}
    ~SceneBench() {
        for (SDL_Texture* t : bareTextures) SDL_DestroyTexture(t);
    }

    // What the last frame drew, as plain fills and texture copies of the same sizes and places:
    // a text is a rendered label, an image with a picture a texture of its size, each live
    // particle a small texture, anything else a fill.
    void CaptureBare() {
        SDL_Renderer* r = app->window().renderer();
        TTF_Font* font = app->renderer().texts().Font(36);
        const int height = app->window().viewport().h;
        auto addTexture = [&](SDL_Surface* s, SDL_Rect place) {
            if (!s) return;
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_FreeSurface(s);
            if (!t) return;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            bareTextures.push_back(t);
            texturePlaces.push_back(place);
        };
        for (const UiDrawItem& item : UiSystem::Of(*engine).BuildDrawList(*engine)) {
            const Vec3 a = item.toScreen.Apply({item.rect.x, item.rect.y, 0});
            const Vec3 b = item.toScreen.Apply({item.rect.xMax(), item.rect.yMax(), 0});
            SDL_Rect place{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(height - std::max(a.y, b.y)),
                           std::max(1, static_cast<int>(std::abs(b.x - a.x))),
                           std::max(1, static_cast<int>(std::abs(b.y - a.y)))};
            if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, text->text.empty() ? " " : text->text.c_str(),
                                                        SDL_Color{255, 255, 255, 255});
                if (s) place.w = s->w, place.h = s->h;
                addTexture(s, place);
            } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(item.graphic)) {
                const int live = effect->isAlive() ? static_cast<int>(std::ceil(effect->rate * effect->lifetime)) : 0;
                for (int i = 0; i < live; ++i) {
                    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
                    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 120));
                    addTexture(s, SDL_Rect{place.x + (i * 7) % 80, place.y - (i * 11) % 160, 40, 40});
                }
            } else if (const auto* image = dynamic_cast<const Image*>(item.graphic); image && image->sprite) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_ARGB8888);
                if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 160, 90, 200));
                addTexture(s, place);
            } else {
                bareRects.push_back(place);
            }
        }
    }

    void BareFrame() {
        SDL_Renderer* r = app->window().renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const SDL_Rect& rect : bareRects) {
            SDL_SetRenderDrawColor(r, 200, 120, 40, 160);
            SDL_RenderFillRect(r, &rect);
        }
        for (std::size_t i = 0; i < bareTextures.size(); ++i) SDL_RenderCopy(r, bareTextures[i], nullptr, &texturePlaces[i]);
        SDL_RenderPresent(r);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }

    std::vector<SDL_Rect> bareRects;
    std::vector<SDL_Texture*> bareTextures;
    std::vector<SDL_Rect> texturePlaces;
};

// A data folder after a first launch by the game itself, so that the start-up opens the menu.
std::filesystem::path LaunchedData() { return bench::LaunchedDataDir(VELMORA_GAME_BINARY, "velmora-bench-scenes-"); }

// --- the settings popup fading in over the days screen (0.5 s: 30 frames)

constexpr int kPopupFadeFrames = 30;
constexpr int kPopupHideFrames = 40;

struct PopupBench : SceneBench {
    PopupBench() : SceneBench(LaunchedData()) {
        engine->LoadSceneNow("start");
        Frames(80);
        if (engine->activeSceneName() != "menu") {
            std::fprintf(stderr, "the start-up did not open the menu\n");
            std::exit(1);
        }
        Show();
        Frames(kPopupFadeFrames / 2);
        CaptureBare();
        Hide();
    }
    void Show() {
        PopupManager& popup = PopupManager::Instance();
        popup.SetPanel(PopupPanelId::Settings);
        popup.ShowPopup(398);
        frame = 0;
    }
    void Hide() {
        PopupManager::Instance().HidePopup();
        Frames(kPopupHideFrames);
    }
    int frame = 0;
};

PopupBench& Popup() {
    static PopupBench bench;
    return bench;
}

// --- the next-level panel sliding in, its smoke playing (about 2.3 s of the showing: 140 frames)

constexpr int kPanelFrames = 140;

struct PanelBench : SceneBench {
    PanelBench() : SceneBench(MakeTempDir()) {
        if (auto problem = LevelStart::Prepare(1, 0, 0)) {
            std::fprintf(stderr, "cannot open a level: %s\n", problem->c_str());
            std::exit(1);
        }
        engine->LoadSceneNow("game");
        Frames(80);
        Show();
        // The coffee has come in and the smoke plays.
        Frames(60);
        CaptureBare();
        Show();
    }
    void Show() {
        PanelNextManager& panel = PanelNextManager::Instance();
        Tweens::Stop(panel.gameObject());
        panel.SetTexts("Espresso", "Level finished", "Clues");
        panel.ShowPanel();
        frame = 0;
    }
    int frame = 0;
};

PanelBench& Panel() {
    static PanelBench bench;
    return bench;
}

// --- timing

std::map<std::string, std::vector<double>> g_times;

using bench::Percentile;

// Times `frame` alone each iteration; `between` runs untimed when it returns true.
void Timed(benchmark::State& state, const std::string& name, const std::function<void()>& frame,
           const std::function<void()>& between = {}) {
    std::vector<double>& times = g_times[name];
    times.clear();
    for (auto _ : state) {
        if (between) between();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    state.counters["p50_us"] = Percentile(times, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
}

// Pictures rasterised and labels rendered per timed frame, to tell drawing from preparing.
void CountCacheWork(benchmark::State& state, SceneBench& b, std::uint64_t sprites0, std::uint64_t texts0) {
    const double frames = static_cast<double>(state.iterations());
    if (frames <= 0) return;
    state.counters["sprite_loads_per_frame"] =
        static_cast<double>(b.app->renderer().sprites().loadCount() - sprites0) / frames;
    state.counters["text_renders_per_frame"] =
        static_cast<double>(b.app->renderer().texts().renderCount() - texts0) / frames;
}

void BM_PopupFadeInFrame(benchmark::State& state) {
    PopupBench& b = Popup();
    const auto sprites0 = b.app->renderer().sprites().loadCount(), texts0 = b.app->renderer().texts().renderCount();
    Timed(
        state, "popup", [&] { b.app->RunFrame(); ++b.frame; },
        [&] {
            if (b.frame >= kPopupFadeFrames) b.Hide(), b.Show();
        });
    state.counters["rects"] = static_cast<double>(b.bareRects.size());
    state.counters["textures"] = static_cast<double>(b.bareTextures.size());
    CountCacheWork(state, b, sprites0, texts0);
}
BENCHMARK(BM_PopupFadeInFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PopupFadeInStep(benchmark::State& state) {
    PopupBench& b = Popup();
    Timed(
        state, "popup step", [&] { b.engine->Step(kFrame); ++b.frame; },
        [&] {
            if (b.frame >= kPopupFadeFrames) b.Hide(), b.Show();
        });
}
// A step takes microseconds and every cycle draws frames untimed: a fixed count keeps the run short.
BENCHMARK(BM_PopupFadeInStep)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_BarePopupFrame(benchmark::State& state) {
    PopupBench& b = Popup();
    Timed(state, "popup bare", [&] { b.BareFrame(); });
}
BENCHMARK(BM_BarePopupFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PanelWithSmokeFrame(benchmark::State& state) {
    PanelBench& b = Panel();
    const auto sprites0 = b.app->renderer().sprites().loadCount(), texts0 = b.app->renderer().texts().renderCount();
    Timed(
        state, "panel", [&] { b.app->RunFrame(); ++b.frame; },
        [&] {
            if (b.frame >= kPanelFrames) b.Show();
        });
    state.counters["rects"] = static_cast<double>(b.bareRects.size());
    state.counters["textures"] = static_cast<double>(b.bareTextures.size());
    CountCacheWork(state, b, sprites0, texts0);
}
BENCHMARK(BM_PanelWithSmokeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PanelWithSmokeStep(benchmark::State& state) {
    PanelBench& b = Panel();
    Timed(
        state, "panel step", [&] { b.engine->Step(kFrame); ++b.frame; },
        [&] {
            if (b.frame >= kPanelFrames) b.Show();
        });
}
// A step takes microseconds and every cycle draws frames untimed: a fixed count keeps the run short.
BENCHMARK(BM_PanelWithSmokeStep)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_BarePanelFrame(benchmark::State& state) {
    PanelBench& b = Panel();
    Timed(state, "panel bare", [&] { b.BareFrame(); });
}
BENCHMARK(BM_BarePanelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void Report(const char* label, const std::string& ours, const std::string& bare) {
    const auto& a = g_times[ours];
    const auto& b = g_times[bare];
    if (a.empty() || b.empty()) return;
    const double a50 = Percentile(a, 0.5), a99 = Percentile(a, 0.99);
    const double b50 = Percentile(b, 0.5), b99 = Percentile(b, 0.99);
    std::printf("%s / bare SDL2 frame, p99 (goal: at most 2): ratio %.2f (p99 %.2f ms against %.2f ms; "
                "p50 %.2f ms against %.2f ms)\n",
                label, a99 / b99, a99 * 1e3, b99 * 1e3, a50 * 1e3, b50 * 1e3);
}

void ReportStep(const char* label, const std::string& name) {
    const auto& a = g_times[name];
    if (a.empty()) return;
    std::printf("%s, scripts and animations per frame (goal: at most 50 us): p50 %.1f us, p99 %.1f us\n", label,
                Percentile(a, 0.5) * 1e6, Percentile(a, 0.99) * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter&) {
        Report("Settings popup fading in over the days screen", "popup", "popup bare");
        Report("Next-level panel with its smoke", "panel", "panel bare");
        ReportStep("Settings popup fading in", "popup step");
        ReportStep("Next-level panel with its smoke", "panel step");
    });
}
