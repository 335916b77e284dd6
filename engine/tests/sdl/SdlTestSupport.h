#pragma once
// Shared pieces of the SDL backend tests: a throw-away assets folder, an offscreen app with
// an engine attached, pixel reading and UI building helpers.

#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/headless/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/SdlApp.h"

namespace engine::sdltest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

using TempDir = engine::TempFolder;

// SVG of a flat square filled with `fill` (hex "#rrggbb").
std::string SquareSvg(const std::string& fill = "#ffffff");

// An offscreen app (720 x 1280) with an engine on `assets`.
struct OffscreenGame {
    explicit OffscreenGame(const std::filesystem::path& assets, AppOptions options = {});
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<Engine> engine;
};

// A child object whose UI rectangle covers x, y, w, h of its parent's rectangle, measured
// from the parent's lower-left corner (+y up).
GameObject& Place(Engine& engine, GameObject* parent, const std::string& name, float x, float y, float w, float h);

// The colour of a pixel of a surface, by screen position (origin lower-left, +y up).
Rgba PixelAt(SDL_Surface* surface, int x, int yUp);
bool Near(Rgba actual, Rgba expected, int tolerance = 3);
std::string ToString(Rgba c);

}  // namespace engine::sdltest
