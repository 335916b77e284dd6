// Peak resident memory of the game at its busiest board (13 tiles flying to their slots, the smoke
// playing, everything drawn offscreen), next to a bare SDL2 program that opens the same window,
// renderer and fonts and holds textures of the same sizes as the game keeps at that moment.
// Each runs in its own process (this binary, --board or --bare); its peak is the kernel's
// maximum resident set size for the child. Goal: at most 1.5x.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "RatioReporter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Debug/LevelStart.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/TextCache.h"
#include "engine/services/DefaultServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

using bench::NullSink;

// g_self is the program that PeakKb starts again. g_sizes is the file that links the processes:
// the board child writes it, the bare child reads it to copy the sizes, and the final report reads
// it once more.
std::string g_self;
std::filesystem::path g_sizes;
// The highest peak seen over the iterations, in kB. Zero means not measured, and the report then
// leaves the ratio out.
long g_boardKb = 0, g_bareKb = 0;

// Resident memory of this process now, in kB.
long ResidentKb() {
    // The line looks like "VmRSS:    51200 kB". Skipping the six characters of the label leaves
    // atol to pass over the blanks and stop at the unit. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Filled in the board child alone. The parent has its own empty copy, so the stages travel to it
// through the sizes file.
std::vector<std::pair<std::string, long>> g_stages;

// The busy board, then the sizes of the fonts and textures it holds written to `out`.
int Board(const std::string& out) {
    NullSink quiet;
    ScopedLogSink scope(quiet);
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-memory-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path dir = pattern;
    // The result is kept outside the block below, whose end closes the engine, the stores and the
    // window before the data folder is deleted.
    int rc = 0;
    {
        AppOptions options;
        options.offscreen = true;
        SdlApp app(options);
        std::string error;
        if (!app.Open(&error)) return 1;
        g_stages.emplace_back("window, renderer and font open", ResidentKb());
        EngineSettings settings;
        // The engine's screen size comes from the viewport of the opened window, so the app has to
        // be opened before the engine is created.
        settings.screenWidth = app.window().viewport().w;
        settings.screenHeight = app.window().viewport().h;
        Engine engine(VELMORA_ASSETS_DIR, settings);
        InstallUiModule(engine);
        app.Attach(engine);
        Services services = MakeTestServices();
        PrefsOptions prefs;
        prefs.dataDirectory = dir;
        services.prefs = SqlitePreferenceStores::Open(prefs);
        engine.SetServices(&services);
        g_stages.emplace_back("engine and stores open", ResidentKb());
        // Comes after SetServices, since preparing a level needs the stores. A returned value
        // means a problem, and the non-zero exit code tells the parent.
        if (LevelStart::Prepare(1, 0, 0)) return 1;
        engine.LoadSceneNow("game");
        for (int i = 0; i < 80; ++i) app.RunFrame();
        g_stages.emplace_back("board loaded and dealt, 80 frames", ResidentKb());
        GameObject& content = engine.FindRequired("gameContent");
        for (int k = 0; k < 13; ++k) {
            GameObject* tile = engine.Instantiate("Templates/gameLetter", &content);
            // Tiles start at x = -120 to 120 in steps of 20 and end at x = -90 to 78 in steps of
            // 14, shrinking to a fifth of their size on the way.
            tile->transform().localPosition = {-120.0f + 20.0f * static_cast<float>(k), 150, 0};
            tile->GetComponentInChildren<Text>()->text = std::string(1, static_cast<char>('A' + k));
            Tweens::MoveTo(*tile, {{"position", Vec3{-90.0f + 14.0f * static_cast<float>(k), -210, 0}},
                                   {"islocal", true}, {"time", 2.0}, {"easetype", "inoutcubic"}});
            Tweens::ScaleTo(*tile, {{"scale", Vec3{0.2f, 0.2f, 1}}, {"time", 2.0}, {"easetype", "inoutcubic"}});
        }
        ParticleEffect& effect = engine.FindRequired("Smoke").RequireComponent<ParticleEffect>();
        // Looping keeps the smoke from running out during the frames that follow.
        effect.loop = true;
        effect.Play();
        for (int i = 0; i < 150; ++i) app.RunFrame();
        g_stages.emplace_back("13 tiles flying and the smoke, 150 frames", ResidentKb());
        // Written while the app is still open, because the font and texture sizes are read from
        // its live caches.
        std::ofstream file(out);
        // The number goes before the stage name because the name contains spaces and takes up the
        // rest of the line.
        for (const auto& [stage, kb] : g_stages) file << "stage " << kb << " " << stage << "\n";
        for (int size : app.renderer().texts().FontSizes()) file << "font " << size << "\n";
        for (auto [w, h] : app.renderer().sprites().TextureSizes()) file << "texture " << w << " " << h << "\n";
        for (auto [w, h] : app.renderer().texts().TextureSizes()) file << "texture " << w << " " << h << "\n";
        // A file that could not be opened leaves the stream failed, which turns into exit code 1
        // and a skipped benchmark in the parent.
        rc = file ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}

// The same window and renderer as the game's offscreen run, the same fonts, textures of the
// same sizes, all drawn in one presented frame.
int Bare(const std::string& in) {
    // The hint has to be set before SDL_Init, which is where the video driver is chosen. The dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
    // A failed window gives a null renderer, so the one check below covers both.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    const auto fontFile = FontLocator::Resolve("");
    if (!renderer || !fontFile) return 1;
    std::vector<TTF_Font*> fonts;
    std::vector<SDL_Texture*> textures;
    std::ifstream file(in);
    std::string kind;
    while (file >> kind) {
        // The whole stage line must be consumed here. Its words would otherwise be read as further
        // kinds and end up in the texture branch.
        if (kind == "stage") {
            std::string rest;
            std::getline(file, rest);
        } else if (kind == "font") {
            int size = 0;
            file >> size;
            if (TTF_Font* f = TTF_OpenFont(fontFile->c_str(), size)) fonts.push_back(f);
        } else {
            int w = 0, h = 0;
            file >> w >> h;
            // Sizes are raised to at least 1 because SDL refuses a texture without width or
            // height: 0 by 20 becomes 1 by 20.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
            if (!s) continue;
            // Filling writes to all the pixels, so their memory is really resident and not just
            // reserved.
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 160, 90, 200));
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) textures.push_back(t);
            // The texture has its own pixels, so the surface can go at once; no more than one is
            // held at a time.
            SDL_FreeSurface(s);
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Without rectangles each texture is stretched over the whole window. What matters is that
    // each one is used, not how it looks.
    for (SDL_Texture* t : textures) SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Textures go before the renderer that owns them, and fonts before TTF_Quit.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (TTF_Font* f : fonts) TTF_CloseFont(f);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

// Runs this binary in `mode`; the child's peak resident set in kB, or -1.
long PeakKb(const char* mode) {
    // The forked child replaces itself with a new run of this binary, so the board or bare program
    // starts without the parent's benchmark state.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Runs in the child, so the parent keeps its stderr. _exit is used on failure so that the
        // child does not flush output buffers copied from the parent; 127 reaches the parent as a
        // failed run.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(127);
        ::execl(g_self.c_str(), g_self.c_str(), mode, g_sizes.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 returns the resource usage of this one child along with its status. A child killed by
    // a signal fails WIFEXITED and gives -1, like one with a non-zero exit code.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // Linux reports this value in kB.
    return usage.ru_maxrss;
}

void BM_BoardPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long kb = PeakKb("--board");
        if (kb < 0) {
            state.SkipWithError("the busy board failed");
            return;
        }
        // The largest of the runs counts, since a peak is what is being compared.
        g_boardKb = std::max(g_boardKb, kb);
    }
    state.counters["peak_kB"] = static_cast<double>(g_boardKb);
}
// Each iteration starts a whole process, so the count is fixed at 3 instead of being searched for.
// Real time is used because the work happens in the child, outside the parent's own CPU time.
BENCHMARK(BM_BoardPeakMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BarePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long kb = PeakKb("--bare");
        if (kb < 0) {
            state.SkipWithError("the bare program failed (did the board run first?)");
            return;
        }
        g_bareKb = std::max(g_bareKb, kb);
    }
    state.counters["peak_kB"] = static_cast<double>(g_bareKb);
}
// Registered after the board benchmark on purpose: benchmarks run in order of registration, and
// this one needs the sizes file the board leaves behind.
BENCHMARK(BM_BarePeakMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The child modes are handled before the benchmark library sees the arguments. The third
    // argument is the path of the sizes file.
    if (argc == 3 && std::strcmp(argv[1], "--board") == 0) return Board(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return Bare(argv[2]);
    // Resolved to a full path, so the children can be started whatever the current folder or the
    // way the program was called.
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    // The process id keeps the files of runs at the same time apart.
    g_sizes = std::filesystem::temp_directory_path() / ("velmora-bench-memory-sizes-" + std::to_string(::getpid()));
    const int rc = bench::RunAndReport(argc, argv, [](const bench::RatioReporter&) {
        std::ifstream file(g_sizes);
        std::string line;
        int fonts = 0, textures = 0;
        long pixels = 0;
        while (std::getline(file, line)) {
            long kb = 0;
            int at = 0;
            // %n stores how many characters were read and does not count as a match, so success is
            // 1. For "stage 51200 engine and stores open", at becomes 12, and the line prints 50.0
            // MB with the name that starts there.
            if (std::sscanf(line.c_str(), "stage %ld %n", &kb, &at) == 1 && at > 0)
                std::printf("Busy board resident %.1f MB after: %s\n", static_cast<double>(kb) / 1024.0, line.c_str() + at);
            fonts += line.rfind("font ", 0) == 0;
            int w = 0, h = 0;
            // The comma puts both updates under the if. The cast makes the product a long, so
            // large textures do not overflow an int.
            if (std::sscanf(line.c_str(), "texture %d %d", &w, &h) == 2) ++textures, pixels += static_cast<long>(w) * h;
        }
        // Counts 4 bytes per pixel: a single 512 by 512 texture comes to 1.0 MB.
        std::printf("Textures kept at the busy board: %d (%.1f MB of pixels), fonts: %d\n", textures,
                    static_cast<double>(pixels) * 4 / (1024.0 * 1024.0), fonts);
        // If either side was filtered out or failed, its peak is still 0 and no ratio is printed.
        if (g_boardKb > 0 && g_bareKb > 0)
            std::printf("Peak memory at the busiest board / bare SDL2 program with the same textures (goal: at most "
                        "1.5): ratio %.2f (%.1f MB against %.1f MB)\n",
                        static_cast<double>(g_boardKb) / static_cast<double>(g_bareKb), g_boardKb / 1024.0,
                        g_bareKb / 1024.0);
    });
    std::error_code ec;
    // Removed after the report, its last reader; a failure to remove it is ignored.
    std::filesystem::remove(g_sizes, ec);
    return rc;
}
