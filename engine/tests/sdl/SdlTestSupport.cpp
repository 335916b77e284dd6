/*
 * Gives the SDL tests a real app with an engine attached, drawing offscreen, and the means to
 * place elements and check pixels. OffscreenGame joins the two around an asset folder. Place and
 * PixelAt both count y upwards from the lower left, so an element can be probed with the numbers
 * it was placed by.
 */
#include "SdlTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/ui/UiModule.h"

namespace engine::sdltest {


std::string SquareSvg(const std::string& fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
           "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"" +
           fill + "\"/></svg>\n";
}

// The app opens first because its viewport gives the engine its screen size. A failed open throws,
// so no test runs on a half-built game.
OffscreenGame::OffscreenGame(const std::filesystem::path& assets, AppOptions options) {
    options.offscreen = true;
    app = std::make_unique<SdlApp>(options);
    std::string error;
    if (!app->Open(&error)) throw std::runtime_error("cannot open the offscreen app: " + error);
    EngineSettings settings;
    settings.screenWidth = app->window().viewport().w;
    settings.screenHeight = app->window().viewport().h;
    settings.strict = true;
    engine = std::make_unique<Engine>(assets.string(), settings);
    InstallUiModule(*engine);
    app->Attach(*engine);
}

GameObject& Place(Engine& engine, GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& go = engine.CreateObject(name, parent);
    Transform& t = go.transform();
    // Both anchors sit on the parent's lower-left corner, so the size does not stretch with the
    // parent.
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0, 0};
    t.sizeDelta = {w, h};
    t.SetAnchoredPosition({x, y});
    return go;
}

Rgba PixelAt(SDL_Surface* surface, int x, int yUp) {
    // Rows are stored from the top down: on a surface 1280 high, y = 0 is row 1279.
    const int row = surface->h - 1 - yUp;
    if (x < 0 || x >= surface->w || row < 0 || row >= surface->h) return {};
    const auto* p = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch +
                    x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, p, surface->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Alpha is not compared.
bool Near(Rgba actual, Rgba expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

std::string ToString(Rgba c) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buffer;
}

}  // namespace engine::sdltest
