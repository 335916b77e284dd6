// Frame cost of drawing a busy game screen through the engine's SDL renderer, next to a
// bare SDL2 loop that clears, draws as many rectangles and textures, and presents the same
// frame size. Both run offscreen on the software renderer; the ratio is printed at the end.

#include <benchmark/benchmark.h>

#include "OffscreenApp.h"
#include "RatioReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

// Builds one static screen in the engine and times its whole frame against a loop of direct SDL
// calls with the same number of rectangles and texts. Both benchmarks use a single Bench, made on
// first use, and so draw through the same window and renderer. Its constructor opens the engine,
// then builds the screen, then makes the textures for the bare loop, which need the renderer and
// font of the opened app. At the end main prints the ratio of the two times.
constexpr int kImages = 100;
constexpr int kLabels = 60;

// One offscreen app for the whole run: SDL is started once per process.
struct Bench {
    Bench() {
        bench::OpenOffscreenEngine(app, engine);
        BuildScreen();
        MakeBareTextures();
    }
    ~Bench() {
        // Runs before the members are destroyed, while the renderer that owns these textures still
        // exists; destroying them after it would touch freed memory.
        for (SDL_Texture* t : bareTextures) SDL_DestroyTexture(t);
    }

    // Anchors and pivot at zero make x and y the offset of the object's lower left corner from its
    // parent's, with y growing upwards, and make sizeDelta the plain width and height.
    GameObject& Place(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& go = engine->CreateObject(name, parent);
        Transform& t = go.transform();
        t.anchorMin = t.anchorMax = {0, 0};
        t.pivot = {0, 0};
        t.sizeDelta = {w, h};
        t.SetAnchoredPosition({x, y});
        return go;
    }

    // A game screen: gradient background, a title, a grid of slots, tiles with letters, buttons.
    void BuildScreen() {
        GameObject& root = engine->CreateObject("Canvas");
        root.AddComponent<Canvas>().UpdateLayout();
        auto gradient = std::make_shared<Material>();
        gradient->shader = "gradient";
        gradient->SetColor("_TopColor", Color(0.58f, 0.39f, 0.25f));
        gradient->SetColor("_BottomColor", Color(0.71f, 0.52f, 0.39f));
        auto tint = std::make_shared<Material>();
        tint->shader = "tinted";
        tint->SetColor("_NewColor", Color(0.36f, 0.25f, 0.22f));

        Image& bg = Place(&root, "background", 0, 0, 720, 1280).AddComponent<Image>();
        bg.material = gradient;
        // Starts at 1 because the background counts as an image. The loops then add 89 tiles and
        // 10 buttons, which makes 100.
        int images = 1;
        const char* letters = "ESPRESSOAMERICANOMOCHAMACCHIATOCAPPUCCINOLATTETEA";
        int labels = 0;
        for (int i = 0; images < kImages - 10; ++i, ++images) {
            // Nine columns, 74 apart. The row uses integer division, so tile 10 is in column 1 of
            // row 1, at x = 104 and y = 154.
            const float x = 30 + (i % 9) * 74.0f, y = 80 + (i / 9) * 74.0f;
            GameObject& tile = Place(&root, "slot" + std::to_string(i), x, y, 66, 66);
            Image& image = tile.AddComponent<Image>();
            // Tiles 0, 3, 6 and so on get the tile sprite and the rest the slot sprite; all of
            // them share one tint material.
            image.SetSprite(i % 3 ? "Sprites/slot" : "Sprites/tile");
            image.material = tint;
            // Only the first 56 tiles get a letter, which leaves four labels for the text lines
            // below. The letter index wraps after 49, so tile 49 starts again at E.
            if (labels < kLabels - 4) {
                Text& text = Place(&tile, "letter", 0, 0, 66, 66).AddComponent<Text>();
                text.text = std::string(1, letters[i % 49]);
                text.fontSize = 40;
                text.color = Color::White();
                ++labels;
            }
        }
        for (int i = 0; images < kImages; ++i, ++images) {
            Image& button = Place(&root, "button" + std::to_string(i), 40 + (i % 5) * 130.0f, 1000 + (i / 5) * 110.0f,
                                  110, 90).AddComponent<Image>();
            button.SetSprite(i % 2 ? "Sprites/button" : "Sprites/clues");
        }
        const char* lines[] = {"Level 5/288", "Espresso", "Bravo !", "Monday - Espresso completed"};
        // Continues the label count from the tiles, so it runs four times, once for each line, at
        // y = 1200, 1140, 1080 and 1020.
        for (int i = 0; labels < kLabels; ++i, ++labels) {
            Text& text = Place(&root, "label" + std::to_string(i), 40, 1200 - i * 60.0f, 640, 50).AddComponent<Text>();
            text.text = lines[i % 4];
            text.fontSize = 36;
            text.color = Color(1, 1, 1, 0.9f);
        }
    }

    // Textures of the sizes the engine draws, for the bare loop.
    void MakeBareTextures() {
        SDL_Renderer* r = app->window().renderer();
        TTF_Font* font = app->renderer().texts().Font(40);
        for (int i = 0; i < kLabels; ++i) {
            // Mirrors the mix on the screen: 56 single letters, then four long lines.
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, i < kLabels - 4 ? "E" : "Monday - Espresso completed",
                                                    SDL_Color{255, 255, 255, 255});
            bareTextures.push_back(SDL_CreateTextureFromSurface(r, s));
            // The size must be read before the surface is freed. The texture holds its own copy of
            // the pixels and does not need the surface afterwards.
            bareSizes.push_back({s->w, s->h});
            SDL_FreeSurface(s);
        }
    }

    // Declared before the engine, so it is destroyed after it.
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<Engine> engine;
    std::vector<SDL_Texture*> bareTextures;
    std::vector<SDL_Point> bareSizes;
};

// The first call builds everything. Both benchmarks call it ahead of their timed loop, so the cost
// of starting SDL and building the screen stays out of the frame times.
Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_EngineFrame(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.app->RunFrame();
    // Read once after the loop, so it reports the count left by the last frame.
    state.counters["drawn"] = static_cast<double>(b.app->renderer().drawnCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Bench& b = Shared();
    SDL_Renderer* r = b.app->window().renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 150, 100, 64, 255);
        SDL_Rect whole{0, 0, 720, 1280};
        SDL_RenderFillRect(r, &whole);
        // Starts at 1 because the full-screen rectangle above stands for the background, giving
        // 100 rectangles in all.
        for (int i = 1; i < kImages; ++i) {
            SDL_SetRenderDrawColor(r, 93, 64, 55, 255);
            // SDL measures y from the top, so the engine's position is flipped: a tile at y = 80
            // with height 66 has its top edge at 1280 - 146 = 1134. All 99 rectangles follow the
            // tile grid, including those that stand for buttons.
            SDL_Rect rect{30 + (i % 9) * 74, 1280 - 146 - (i / 9) * 74, 66, 66};
            SDL_RenderFillRect(r, &rect);
        }
        for (int i = 0; i < kLabels; ++i) {
            // Uses the texture's own width and height, so the copy involves no scaling.
            SDL_Rect dst{40 + (i % 9) * 74, 1200 - (i / 9) * 74, b.bareSizes[i].x, b.bareSizes[i].y};
            SDL_RenderCopy(r, b.bareTextures[i], nullptr, &dst);
        }
        // Presenting belongs to the measured frame, as the bare counterpart of a complete engine
        // frame.
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        // The caption takes its counts from the constants and follows them when they change, but
        // the frame size in it is fixed text. The two names must match the registered benchmark
        // functions.
        r.PrintRatio("engine frame (" + std::to_string(kImages) + " images, " + std::to_string(kLabels) +
                         " labels, 720x1280) / bare SDL2 frame",
                     "BM_EngineFrame", "BM_BareSdlFrame");
    });
}
