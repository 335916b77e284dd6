// The sprite and text caches: what is rasterised or rendered again, and what is kept.

#include <gtest/gtest.h>

#include <filesystem>

#include <SDL2/SDL_image.h>

#include "SdlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlUiRenderer.h"

namespace engine {
namespace {

TEST(SpriteSizeTest, QuantizedSizesCoverTheRequestAndRepeat) {
    EXPECT_EQ(SpriteCache::QuantizeSize(0), 1);
    EXPECT_EQ(SpriteCache::QuantizeSize(0.4), 1);
    EXPECT_EQ(SpriteCache::QuantizeSize(10.2), 11);
    EXPECT_EQ(SpriteCache::QuantizeSize(64), 64);
    EXPECT_EQ(SpriteCache::QuantizeSize(1e9), 4096);
    int previous = 0;
    for (double p = 1; p < 5000; p *= 1.013) {
        const int q = SpriteCache::QuantizeSize(p);
        EXPECT_GE(q, std::min(p, 4096.0)) << p;
        if (p > 64 && p < 4000) {
            EXPECT_LE(q, p * 1.1 + 1) << p;
        }
        EXPECT_GE(q, previous) << p;
        EXPECT_EQ(SpriteCache::QuantizeSize(q), q) << p;
        previous = q;
    }
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.Write("Sprites/square.svg", sdltest::SquareSvg("#ff8000"));
        assets_.Write("Sprites/broken.svg", "not a picture");
        game_ = std::make_unique<sdltest::OffscreenGame>(assets_.path());
        // A PNG sprite of 20 x 10 pixels.
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 128, 255, 255));
        IMG_SavePNG(png, (assets_.path() / "Sprites" / "flat.png").c_str());
        SDL_FreeSurface(png);
    }
    SpriteCache& sprites() { return game_->app->renderer().sprites(); }
    TextCache& texts() { return game_->app->renderer().texts(); }
    std::string File(const std::string& name) { return (assets_.path() / "Sprites" / name).string(); }

    sdltest::TempDir assets_{"velmora-cache"};
    std::unique_ptr<sdltest::OffscreenGame> game_;
};

TEST_F(CacheTest, SvgIsRasterisedAtTheDrawnSizeOncePerSize) {
    const SpriteTexture* big = sprites().GetFile(File("square.svg"), 300, 300);
    ASSERT_NE(big, nullptr);
    EXPECT_GE(big->width, 300);
    EXPECT_LT(big->width, 330);
    const auto loads = sprites().loadCount();
    EXPECT_EQ(sprites().GetFile(File("square.svg"), 300, 300), big);
    EXPECT_EQ(sprites().GetFile(File("square.svg"), 301, 299), big);  // same step of sizes
    EXPECT_EQ(sprites().loadCount(), loads);
    const SpriteTexture* small = sprites().GetFile(File("square.svg"), 40, 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 40);  // covers both sides: the wider one decides
    EXPECT_EQ(sprites().loadCount(), loads + 1);
}

TEST_F(CacheTest, PngIsLoadedOnceAtItsOwnSize) {
    const SpriteTexture* a = sprites().GetFile(File("flat.png"), 200, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->height, 10);
    EXPECT_EQ(sprites().GetFile(File("flat.png"), 50, 50), a);
    EXPECT_EQ(sprites().loadCount(), 1u);
}

TEST_F(CacheTest, MissingOrBrokenSpritesAreNullAndReportedOnce) {
    MemoryLogSink log;
    ScopedLogSink scope(log);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sprites().GetFile(File("nothing.svg"), 50, 50), nullptr);
        EXPECT_EQ(sprites().GetFile(File("broken.svg"), 50, 50), nullptr);
        EXPECT_EQ(sprites().GetFile(File("nothing.png"), 50, 50), nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("nothing.svg"));
    EXPECT_TRUE(log.Contains("broken.svg"));
}

// Every sprite of the game draws: the SVG rasteriser reads it, and something of it shows.
TEST_F(CacheTest, EveryGameSpriteDraws) {
    const auto folder =
        std::filesystem::path(VELMORA_TEST_ASSETS).parent_path().parent_path().parent_path() / "assets" / "Sprites";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().string();
        if (entry.path().extension() != ".svg" && entry.path().extension() != ".png") continue;
        ++checked;
        EXPECT_NE(sprites().GetFile(file, 96, 96), nullptr) << file;
        SDL_Surface* loaded = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            loaded = entry.path().extension() == ".svg" ? IMG_LoadSizedSVG_RW(rw, 96, 96) : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
        }
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        int shown = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                shown += static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 0 ? 1 : 0;
        SDL_FreeSurface(rgba);
        EXPECT_GT(shown, 0) << file << " draws nothing";
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CacheTest, TextIsRenderedOncePerStringSizeAndWidthAndStaleOnesGo) {
    TextStyle style;
    style.pixelSize = 30;
    const TextTexture* a = texts().Get("Mocha", style);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(texts().Get("Mocha", style), a);
    EXPECT_EQ(texts().renderCount(), 1u);
    style.pixelSize = 31;
    texts().Get("Mocha", style);
    style.wrapWidth = 200;
    texts().Get("Mocha", style);
    EXPECT_EQ(texts().renderCount(), 3u);
    EXPECT_EQ(texts().Get("", style), nullptr);

    // A long line wraps at the width into several lines.
    style.pixelSize = 30;
    style.wrapWidth = 150;
    const TextTexture* wrapped = texts().Get("Macchiato Cappuccino Latte", style);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 150);
    EXPECT_GE(wrapped->height, 2 * texts().LineHeight(30) - 2);
    // A line break breaks the line without any wrap width.
    style.wrapWidth = 0;
    const TextTexture* single = texts().Get("Latte Mocha", style);
    const TextTexture* broken = texts().Get("Latte\nMocha", style);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_LT(broken->width, single->width);
    EXPECT_GE(broken->height, 2 * texts().LineHeight(30) - 2);

    TextCache small(game_->app->window().renderer(), texts().fontFile(), 3);
    for (const char* word : {"un", "deux", "trois", "quatre", "cinq"}) small.Get(word, 20);
    small.EndFrame();
    EXPECT_EQ(small.size(), 5u);  // all were drawn in that frame
    small.Get("cinq", 20);
    small.EndFrame();
    EXPECT_EQ(small.size(), 3u);
    const auto renders = small.renderCount();
    small.Get("cinq", 20);
    EXPECT_EQ(small.renderCount(), renders);
}

}  // namespace
}  // namespace engine
