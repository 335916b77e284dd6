// The menu against bare SDL2 programs, each pair in the same run:
// - a later launch of the game binary (offscreen) to its first drawn frame, next to a bare SDL2
//   program (this binary with --bare-start) that opens the same window and renderer, opens the
//   same font and presents one frame (goal: at most 2x);
// - the same launch to the first frame drawn in "menu" (--stop-in-scene menu), next to the same
//   bare program (goal: at most 2x), for a player who has seen the menu before (its sprite sizes
//   kept) and, for comparison, on the first later launch. Offscreen frames do not wait for the
//   clock, so the 0.4 s the start-up waits by design take only their drawing time here; those 24
//   frames (a 25-frame run less a 1-frame run) are taken off. They include rasterising the
//   menu's sprites ahead, which a real run does in the time it waits for the display;
// - one frame of a level list being dragged (engine step and offscreen drawing), next to a bare
//   SDL2 loop drawing as many rectangles and textures (goal: p99 at most 2x).

#include <benchmark/benchmark.h>

#include "OffscreenApp.h"
#include "RatioReporter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TextCache.h"
#include "engine/services/DefaultServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

#ifndef VELMORA_GAME_BINARY
#define VELMORA_GAME_BINARY "velmora-cup"
#endif

namespace {

using namespace engine;

std::string g_self;

// The bare program: the same window size and renderer as the game's offscreen run, the same
// font, one frame presented.
int BareStart() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    const auto font = FontLocator::Resolve("");
    TTF_Font* ttf = font ? TTF_OpenFont(font->c_str(), 24) : nullptr;
    if (!renderer || !ttf) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    TTF_CloseFont(ttf);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

using bench::Spawn;

// A data folder after a first launch.
std::filesystem::path FirstLaunch() { return bench::LaunchedDataDir(VELMORA_GAME_BINARY, "velmora-bench-menu-"); }

// A data folder after a first launch and one later launch that showed the menu for a while,
// so that every measured run is a later launch of a player who has seen the menu: the sizes
// the menu draws its sprites at are kept, and the start-up rasterises them during its waits.
const std::filesystem::path& LaunchedData() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path data = FirstLaunch();
        if (Spawn({VELMORA_GAME_BINARY, "--offscreen", "--frames", "100", "--data-dir", data.string()}) != 0)
            std::abort();
        return data;
    }();
    return dir;
}

// The first later launch: the menu's sprite sizes are not known yet.
const std::filesystem::path& FirstLaunchOnlyData() {
    static const std::filesystem::path dir = FirstLaunch();
    return dir;
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (Spawn(args) != 0) state.SkipWithError("the program failed");
}

void BM_GameFirstFrame(benchmark::State& state) {
    RunProcess(state, {VELMORA_GAME_BINARY, "--offscreen", "--frames", "1", "--data-dir", LaunchedData().string()});
}
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// 25 frames of the start-up: the frames the first 0.4 s of game time take.
void BM_GameStartUpWaitFrames(benchmark::State& state) {
    RunProcess(state, {VELMORA_GAME_BINARY, "--offscreen", "--frames", "25", "--data-dir", LaunchedData().string()});
}
BENCHMARK(BM_GameStartUpWaitFrames)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

void BM_GameFirstMenuFrame(benchmark::State& state) {
    RunProcess(state,
               {VELMORA_GAME_BINARY, "--offscreen", "--stop-in-scene", "menu", "--data-dir", LaunchedData().string()});
}
BENCHMARK(BM_GameFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// Runs the game on the first later launch's data, its kept sprite sizes removed before each run.
void RunUnprepared(benchmark::State& state, std::vector<std::string> args) {
    const std::string data = FirstLaunchOnlyData().string();
    args.insert(args.begin(), VELMORA_GAME_BINARY);
    args.insert(args.end(), {"--data-dir", data});
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove(FirstLaunchOnlyData() / "sprite-sizes.txt", ec);
        state.ResumeTiming();
        if (Spawn(args) != 0) state.SkipWithError("the program failed");
    }
}

void BM_GameFirstMenuFrameUnprepared(benchmark::State& state) {
    RunUnprepared(state, {"--offscreen", "--stop-in-scene", "menu"});
}
BENCHMARK(BM_GameFirstMenuFrameUnprepared)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// Its waiting frames, which have nothing to rasterise ahead.
void BM_GameStartUpWaitFramesUnprepared(benchmark::State& state) {
    RunUnprepared(state, {"--offscreen", "--frames", "25"});
}
BENCHMARK(BM_GameStartUpWaitFramesUnprepared)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

void BM_BareSdlStart(benchmark::State& state) { RunProcess(state, {g_self, "--bare-start"}); }
BENCHMARK(BM_BareSdlStart)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// --- a dragged list

struct ListBench : bench::OffscreenGame {
    ListBench() : OffscreenGame(LaunchedData(), false) {
        engine->LoadSceneNow("start");
        for (int i = 0; i < 80; ++i) app->RunFrame();
        if (engine->activeSceneName() != "menu") {
            std::fprintf(stderr, "the start-up did not open the menu\n");
            std::exit(1);
        }
        // Sunday's list, all of it open.
        services.prefs->Secure().SetInt(SaveManager::DayProgressionKey(1, 6), 317);
        const Vec2 day = Centre("buttonLevel7");
        engine->input().PointerDown(0, day);
        app->RunFrame();
        engine->input().PointerUp(0, day);
        for (int i = 0; i < 40; ++i) app->RunFrame();
        list = {360, 500};
        engine->input().PointerDown(0, list);
        app->RunFrame();
        // The bare loop draws the same number of rectangles and textures at the same places and sizes.
        SDL_Renderer* r = app->window().renderer();
        TTF_Font* font = app->renderer().texts().Font(36);
        for (const UiDrawItem& item : UiSystem::Of(*engine).BuildDrawList(*engine)) {
            const Vec3 a = item.toScreen.Apply({item.rect.x, item.rect.y, 0});
            const Vec3 b = item.toScreen.Apply({item.rect.xMax(), item.rect.yMax(), 0});
            const SDL_Rect place{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(1280 - std::max(a.y, b.y)),
                                 static_cast<int>(std::abs(b.x - a.x)), static_cast<int>(std::abs(b.y - a.y))};
            if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                ++texts;
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, text->text.empty() ? " " : text->text.c_str(),
                                                        SDL_Color{255, 255, 255, 255});
                bareTextures.push_back(SDL_CreateTextureFromSurface(r, s));
                bareSizes.push_back({place.x, place.y});
                SDL_FreeSurface(s);
            } else {
                ++rects;
                bareRects.push_back(place);
            }
        }
    }
    Vec2 Centre(const char* name) {
        Vec3 c[4];
        engine->FindRequired(name).transform().GetWorldCorners(c);
        const Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
        const auto p = UiSystem::LocalToScreen(engine->FindRequired(name).transform(), {0, 0});
        return p ? *p : Vec2{mid.x, mid.y};
    }
    // The finger goes up and down the list by 30 px a frame, 40 frames each way.
    void DragFrame() {
        list.y += direction * 30;
        if (++step % 40 == 0) direction = -direction;
        engine->input().PointerMove(0, list);
        app->RunFrame();
    }

    Vec2 list{};
    float direction = 1;
    int step = 0;
    int rects = 0;
    int texts = 0;
    std::vector<SDL_Texture*> bareTextures;
    std::vector<SDL_Point> bareSizes;  // where each text goes
    std::vector<SDL_Rect> bareRects;
};

ListBench& Shared() {
    static ListBench bench;
    return bench;
}

std::vector<double> listTimes, bareTimes;

using bench::P99;


void BM_DraggedListFrame(benchmark::State& state) {
    ListBench& b = Shared();
    bench::TimedFrames(state, listTimes, [&] { b.DragFrame(); });
    state.counters["rects"] = b.rects;
    state.counters["texts"] = b.texts;
}
BENCHMARK(BM_DraggedListFrame)->Unit(benchmark::kMillisecond);

void BM_BareListFrame(benchmark::State& state) {
    ListBench& b = Shared();
    SDL_Renderer* r = b.app->window().renderer();
    bench::TimedFrames(state, bareTimes, [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const SDL_Rect& rect : b.bareRects) {
            SDL_SetRenderDrawColor(r, 200, 120, 40, 255);
            SDL_RenderFillRect(r, &rect);
        }
        for (std::size_t i = 0; i < b.bareTextures.size(); ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(b.bareTextures[i], nullptr, nullptr, &w, &h);
            SDL_Rect dst{b.bareSizes[i].x, b.bareSizes[i].y, w, h};
            SDL_RenderCopy(r, b.bareTextures[i], nullptr, &dst);
        }
        SDL_RenderPresent(r);
    });
}
BENCHMARK(BM_BareListFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--bare-start") == 0) return BareStart();
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("Game later launch to its first frame / bare SDL2 start (goal: at most 2)", "BM_GameFirstFrame",
                     "BM_BareSdlStart");
        r.PrintRatio("Game later launch to the first menu frame / bare SDL2 start, waits included",
                     "BM_GameFirstMenuFrame", "BM_BareSdlStart");
        // Offscreen, the 0.4 s the start-up waits are 24 drawn frames: their cost is taken off.
        const auto menu = r.Seconds("BM_GameFirstMenuFrame"), first = r.Seconds("BM_GameFirstFrame"),
                   waits = r.Seconds("BM_GameStartUpWaitFrames"), bareStart = r.Seconds("BM_BareSdlStart");
        if (menu && first && waits && bareStart && *bareStart > 0) {
            const double net = *menu - (*waits - *first);
            std::printf("Game later launch to the first menu frame less the 0.4 s of waiting frames / bare SDL2 start "
                        "(goal: at most 2): ratio %.2f (%.2f ms against %.2f ms)\n",
                        net / *bareStart, net * 1e3, *bareStart * 1e3);
            const auto unprepared = r.Seconds("BM_GameFirstMenuFrameUnprepared"),
                       unpreparedWaits = r.Seconds("BM_GameStartUpWaitFramesUnprepared");
            if (unprepared && unpreparedWaits) {
                const double rawNet = *unprepared - (*unpreparedWaits - *first);
                std::printf("Same, on the first later launch (menu sprite sizes not kept yet): ratio %.2f (%.2f ms)\n",
                            rawNet / *bareStart, rawNet * 1e3);
            }
        }
        const double list = P99(listTimes), bare = P99(bareTimes);
        if (bare > 0)
            std::printf("Dragged level list frame / bare SDL2 frame, p99 (goal: at most 2): ratio %.2f (%.2f ms against %.2f ms)\n",
                        list / bare, list * 1e3, bare * 1e3);
        auto p50 = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        if (!listTimes.empty() && !bareTimes.empty())
            std::printf("Dragged level list frame p50 %.2f ms, bare SDL2 frame p50 %.2f ms\n", p50(listTimes) * 1e3,
                        p50(bareTimes) * 1e3);
    });
}
