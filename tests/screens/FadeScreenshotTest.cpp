// The scene-change overlay as drawn: a fixture scene behind a transition, captured offscreen
// half-way through the fade-out, shows at half its brightness over the fade colour.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/sdl/SdlApp.h"
#include "engine/services/DefaultServices.h"
#include "engine/ui/UiModule.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A full-screen panel of one grey.
std::string GreyScene(int grey) {
    // Six digits and the terminator need 7 characters. Grey must lie in 0 to 255 to keep two
    // digits per channel; 200 gives "c8c8c8".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", grey, grey, grey);
    // Anchors from 0 to 1 with a size of zero stretch the panel over the whole canvas.
    return std::string(R"({"objects":[{"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
        "components":[{"type":"Camera","orthographicSize":5}]},
        {"name":"Canvas","components":[{"type":"Canvas","sortingOrder":110,"referenceResolution":[720,1280]}],
         "children":[{"name":"Panel","transform":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},
                      "components":[{"type":"Image","color":")") +
           hex + R"("}]}]}]})";
}

// Takes y from the bottom, while a surface stores its top row first: in an image 1280 high, yUp 5
// is row 1274.
int GreyAt(SDL_Surface* image, int x, int yUp) {
    const int row = image->h - 1 - yUp;
    // Rows are pitch bytes apart, which may be more than width times pixel size.
    const auto* p = static_cast<const Uint8*>(image->pixels) + row * image->pitch + x * image->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, p, image->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, image->format, &r, &g, &b, &a);
    // Equal channels prove the pixel is grey, so red can stand for all three. EXPECT is used
    // because ASSERT cannot return from a function that yields a value.
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    return r;
}

TEST(FadeScreenshotTest, HalfWayThroughTheFadeOutTheSceneShowsAtHalfItsBrightness) {
    struct Case {
        const char* what;
        LoadingMode mode;
        // Black: 200 * 0.5 + 0 * 0.5 = 100. White: 200 * 0.5 + 255 * 0.5 = 227.5, rounded to 228.
        int expected;  // 200 grey blended half and half with the fade colour
    } cases[] = {
        {"black", LoadingMode::Black, 100},
        {"orange fades white", LoadingMode::Orange, 228},
    };
    engine::TempFolder assets("velmora-screens-");
    const fs::path game(VELMORA_ASSETS_DIR);
    assets.Write("Templates/CanvasScenesChanges.json", ReadFile(game / "Templates/CanvasScenesChanges.json"));
    for (const auto& entry : fs::directory_iterator(game / "Materials"))
        assets.Write("Materials/" + entry.path().filename().string(), ReadFile(entry.path()));
    // Much darker than the fixture: were this scene still on screen, the half-way picture would
    // show about 20 or 148, far from the expected values.
    assets.Write("Scenes/menu.json", GreyScene(40));
    assets.Write("Scenes/fixture.json", GreyScene(200));
    engine::TempFolder data("velmora-screens-data-");

    for (const auto& c : cases) {
        engine::AppOptions options;
        options.offscreen = true;
        engine::SdlApp app(options);
        std::string error;
        ASSERT_TRUE(app.Open(&error)) << error;
        // The engine is given a pointer to the services, so they are declared before it and
        // outlive it.
        engine::Services services = engine::MakeTestServices();
        services.prefs = engine::SqlitePrefsOpener()(data.path());
        engine::EngineSettings settings;
        settings.strict = true;
        settings.screenWidth = app.window().viewport().w;
        settings.screenHeight = app.window().viewport().h;
        engine::Engine engine(assets.path().string(), settings);
        engine::InstallUiModule(engine);
        app.Attach(engine);
        engine.SetServices(&services);

        ScenesManager& scenes = ScenesManager::Instance();
        scenes.LoadImmediateScene("menu");
        // Asked for between frames, so the fade-in takes its first step on the very next frame and
        // the counts below are exact.
        scenes.loadScene("fixture", c.mode, 0.5f, false);
        // 30 frames of fade-in end with the load; 15 more are half the fade-out.
        for (int frame = 0; frame < 45; ++frame) ASSERT_TRUE(app.RunFrame());
        ASSERT_EQ(engine.activeSceneName(), "fixture");
        ASSERT_FALSE(InputSwitchManager::Instance()._controlAuthorized);

        const fs::path png = data.path() / (std::string(c.what) + ".png");
        ASSERT_TRUE(app.SaveScreenshot(png.string(), &error)) << error;
        SDL_Surface* image = IMG_Load(png.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        // The centre and two points close to opposite corners, so an overlay that missed part of
        // the screen edge there would show.
        for (const auto& [x, y] : {std::pair{360, 640}, {5, 5}, {714, 1274}})
            EXPECT_NEAR(GreyAt(image, x, y), c.expected, 3) << c.what << " at " << x << "," << y;
        // The loaded surface belongs to the caller; image is used again for the second picture.
        SDL_FreeSurface(image);

        // And the scene in full once the fade-out has ended.
        for (int frame = 0; frame < 15; ++frame) ASSERT_TRUE(app.RunFrame());
        EXPECT_TRUE(InputSwitchManager::Instance()._controlAuthorized);
        ASSERT_TRUE(app.SaveScreenshot(png.string(), &error)) << error;
        image = IMG_Load(png.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        // With the overlay clear nothing is blended, so the tolerance is tighter than half-way.
        EXPECT_NEAR(GreyAt(image, 360, 640), 200, 1) << c.what;
        SDL_FreeSurface(image);
    }
}

}  // namespace
