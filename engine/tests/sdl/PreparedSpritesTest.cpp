// Sprite sizes kept between runs: a scene's first frames are noted, and a later run that expects
// the scene rasterises them ahead, so that its first frame draws from the cache.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SdlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdl/PreparedSprites.h"
#include "engine/sdl/SdlUiRenderer.h"

namespace engine {
namespace {

std::string SceneWith(const std::string& sprite) {
    return R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
        "components": [ { "type": "Camera", "orthographicSize": 5, "backgroundColor": "000000" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [720, 1280] } ],
        "children": [
          { "name": "picture", "transform": { "anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.6], "size": [0, 0] },
            "components": [ { "type": "Image", "sprite": ")" +
           sprite + R"(" } ] } ] } ] })";
}

class PreparedSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.Write("Sprites/square.svg", sdltest::SquareSvg("#ff8000"));
        assets_.Write("Sprites/other.svg", sdltest::SquareSvg("#0080ff"));
        assets_.Write("Scenes/before.json", SceneWith("Sprites/other"));
        assets_.Write("Scenes/after.json", SceneWith("Sprites/square"));
    }
    std::unique_ptr<sdltest::OffscreenGame> Game() {
        auto game = std::make_unique<sdltest::OffscreenGame>(assets_.path());
        game->app->KeepSpriteSizes(file_);
        return game;
    }
    // A run that shows "after" for as many frames as are noted.
    void NoteAfter() {
        auto game = Game();
        game->engine->LoadSceneNow("after");
        for (int i = 0; i < PreparedSprites::kNotedFrames; ++i) game->app->RunFrame();
    }
    // Rasterisings in the first frame of "after", shown after a few frames of "before"; with
    // `expect` the engine is told "after" comes while "before" shows.
    std::uint64_t FirstFrameLoads(bool expect) {
        auto game = Game();
        game->engine->LoadSceneNow("before");
        if (expect) game->engine->ExpectScene("after");
        for (int i = 0; i < 5; ++i) game->app->RunFrame();
        game->engine->LoadSceneNow("after");
        const auto loads = game->app->renderer().sprites().loadCount();
        game->app->RunFrame();
        return game->app->renderer().sprites().loadCount() - loads;
    }
    std::string FileText() {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    sdltest::TempDir assets_{"velmora-prepared"};
    sdltest::TempDir data_{"velmora-prepared-data"};
    std::filesystem::path file_ = data_.path() / "sprite-sizes.txt";
};

TEST_F(PreparedSpritesTest, ExpectedSceneDrawsItsFirstFrameFromTheCache) {
    // Nothing noted yet: the first frame rasterises its sprite.
    EXPECT_EQ(FirstFrameLoads(true), 1u);
    NoteAfter();
    const std::string noted = FileText();
    EXPECT_NE(noted.find("after\tSprites/square.svg\t"), std::string::npos) << noted;
    EXPECT_NE(noted.find("\t0\n"), std::string::npos) << noted;  // drawn from the scene's first frame
    // Noted: rasterised while "before" shows.
    EXPECT_EQ(FirstFrameLoads(true), 0u);
    // Not expected: nothing is done ahead.
    EXPECT_EQ(FirstFrameLoads(false), 1u);
    // Nothing changed, so the list is the same.
    NoteAfter();
    EXPECT_EQ(FileText(), noted);
}

TEST_F(PreparedSpritesTest, PreparedPictureIsTheOneDrawn) {
    NoteAfter();
    auto game = Game();
    game->engine->LoadSceneNow("before");
    game->engine->ExpectScene("after");
    game->app->RunFrame();
    EXPECT_EQ(game->app->preparedSprites()->preparedCount(), 1u);
    game->engine->LoadSceneNow("after");
    const auto loads = game->app->renderer().sprites().loadCount();
    game->app->RunFrame();
    EXPECT_EQ(game->app->renderer().sprites().loadCount(), loads);
    // Drawn where the scene puts it, in its colour.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    game->app->DrawFrame();
    ASSERT_EQ(SDL_RenderReadPixels(game->app->window().renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch),
              0);
    EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(shot, 360, 540), {255, 128, 0, 255}))
        << sdltest::ToString(sdltest::PixelAt(shot, 360, 540));
    EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(shot, 100, 100), {0, 0, 0, 255}));
    SDL_FreeSurface(shot);
}

// A damaged or doctored list costs nothing but the work it would have saved: lines that are
// not whole, files outside the assets or missing, widths out of range are passed over quietly.
TEST_F(PreparedSpritesTest, DamagedListIsPassedOverQuietly) {
    const std::vector<std::string> files = {
        "",
        "\x01\x02 not a list at all",
        "velmora sprite sizes 2\nafter\tSprites/square.svg\t64\n",
        "velmora sprite sizes 1\nafter\tSprites/square.svg\t64\t0\n",
        "velmora sprite sizes 2\nafter\t/etc/passwd\t64\t0\nafter\t../Sprites/square.svg\t64\t0\n"
        "after\tSprites/missing.svg\t64\t0\nafter\tSprites/square.svg\t99999\t0\nafter\tSprites/square.svg\t-4\t0\n"
        "after\tSprites/square.svg\tabc\t0\nafter\tSprites/square.svg\t64\t0\textra\n",
    };
    for (const std::string& text : files) {
        {
            std::ofstream out(file_, std::ios::binary | std::ios::trunc);
            out << text;
        }
        MemoryLogSink log;
        ScopedLogSink scope(log);
        auto game = Game();
        game->engine->LoadSceneNow("before");
        game->engine->ExpectScene("after");
        for (int i = 0; i < 3; ++i) game->app->RunFrame();
        EXPECT_EQ(game->app->preparedSprites()->preparedCount(), 0u) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << text;
    }
}

}  // namespace
}  // namespace engine
