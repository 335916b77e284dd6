// The sprite and text caches: what is rasterised or rendered again, and what is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <SDL2/SDL_image.h>

#include "SdlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlUiRenderer.h"

namespace engine {
namespace {

// Checks the sprite and text caches by comparing returned pointers and counters: the same pointer
// with an unchanged count means an entry was kept, a higher count means it was made again. A
// requested sprite size is first rounded by QuantizeSize, and DeclaredSvgSize can supply an SVG's
// own size without rasterising it, so these two are tested by themselves before the fixture tests
// rely on them. The fixture draws from a temporary assets folder through an offscreen game.
// Eviction takes place in EndFrame(): entries fetched since the previous call stay, and older ones
// go while the cache is over its limit of entries or bytes.
TEST(SpriteSizeTest, QuantizedSizesCoverTheRequestAndRepeat) {
    EXPECT_EQ(SpriteCache::QuantizeSize(0), 1);
    EXPECT_EQ(SpriteCache::QuantizeSize(0.4), 1);
    EXPECT_EQ(SpriteCache::QuantizeSize(10.2), 11);
    EXPECT_EQ(SpriteCache::QuantizeSize(64), 64);
    EXPECT_EQ(SpriteCache::QuantizeSize(1e9), 4096);
    int previous = 0;
    // Growing by 1.3 percent a step gives about 660 sizes between 1 and 5000, close enough
    // together to land between the rounding steps.
    for (double p = 1; p < 5000; p *= 1.013) {
        const int q = SpriteCache::QuantizeSize(p);
        // The rounded size is at least the requested one, so a picture is not stretched up when
        // drawn. Above 4096 the cap applies and the request is no longer covered.
        EXPECT_GE(q, std::min(p, 4096.0)) << p;
        // The limit on waste is checked for the middle range: a request of 100 may give at most
        // 111. Outside it, the cap or the rounding of small sizes may decide.
        if (p > 64 && p < 4000) {
            EXPECT_LE(q, p * 1.1 + 1) << p;
        }
        // A larger request must not give a smaller picture.
        EXPECT_GE(q, previous) << p;
        // A rounded size is its own result; otherwise passing one back in would climb to the next
        // step and make another texture.
        EXPECT_EQ(SpriteCache::QuantizeSize(q), q) << p;
        previous = q;
    }
}

// The size read from the root element is the size the rasteriser gives the picture on its own;
// anything the reader is not sure of is left to the rasteriser.
TEST(SvgSizeTest, DeclaredSizeIsTheRasterisedSizeOrNone) {
    // Each head below opens the root element, and this shared tail draws something in it and
    // closes it.
    const std::string body = "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
    struct Case {
        std::string head;
        // True when the reader is expected to return a size, false when it must leave the picture
        // to the rasteriser.
        bool read;
    };
    // The readable heads cover both kinds of quotes, spaces around the equals sign, px units,
    // fractions, a decoy tag in a comment and stroke-width, which must not pass for width. The
    // others lack a side, use inches or percentages, or hold a second svg element inside the root.
    const std::vector<Case> cases = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"40\" viewBox=\"0 0 96 40\">", true},
        {"<?xml version=\"1.0\"?>\n<!-- a <svg width=\"5\" height=\"5\"> in a comment -->\n"
         "<!DOCTYPE svg>\n<svg xmlns='http://www.w3.org/2000/svg' height = '30px' width='20px'>",
         true},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" width=\"80.5\" height=\"56.2\">", true},
        {"<svg\n  width=\"50\"\n  height=\"70\"\n  xmlns=\"http://www.w3.org/2000/svg\">", true},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\">", false},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"1in\">", false},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 8 8\">", false},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\">", false},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><svg width=\"12\" height=\"9\">"
         "</svg>",
         false},
    };
    for (const Case& c : cases) {
        const std::string text = c.head + body;
        const auto declared = SpriteCache::DeclaredSvgSize(text);
        EXPECT_EQ(declared.has_value(), c.read) << c.head;
        // Without a declared size there is nothing to compare; the expectation above has already
        // judged the case.
        if (!declared) continue;
        // The stream reads straight from `text` without copying it, so the string has to live
        // until SDL_RWclose.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // Zero for both sides asks SDL_image for the picture's own size. For 80.5 by 56.2 this
        // makes the rasteriser's rounding the one the reader has to match.
        SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_NE(natural, nullptr) << c.head;
        EXPECT_EQ(declared->first, natural->w) << c.head;
        EXPECT_EQ(declared->second, natural->h) << c.head;
        SDL_FreeSurface(natural);
    }
    EXPECT_FALSE(SpriteCache::DeclaredSvgSize("not a picture"));
    // The height value has no closing quote and the tag no end, so even the complete width is not
    // used.
    EXPECT_FALSE(SpriteCache::DeclaredSvgSize("<svg width=\"40\" height=\"40"));
    // The element name must match in full: "svgx" begins with "svg" but is another element.
    EXPECT_FALSE(SpriteCache::DeclaredSvgSize("<svgx width=\"40\" height=\"40\">"));
}

// Gives each test a new game, and so empty caches with counters at zero, over a folder with a good
// SVG, a broken one and a PNG.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.Write("Sprites/square.svg", sdltest::SquareSvg("#ff8000"));
        assets_.Write("Sprites/broken.svg", "not a picture");
        game_ = std::make_unique<sdltest::OffscreenGame>(assets_.path());
        // A PNG sprite of 20 x 10 pixels.
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
        // A null rectangle fills the whole surface. The colour is mapped through the surface's own
        // format, so the bytes land in the right channels.
        SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 128, 255, 255));
        IMG_SavePNG(png, (assets_.path() / "Sprites" / "flat.png").c_str());
        SDL_FreeSurface(png);
    }
    SpriteCache& sprites() { return game_->app->renderer().sprites(); }
    TextCache& texts() { return game_->app->renderer().texts(); }
    std::string File(const std::string& name) { return (assets_.path() / "Sprites" / name).string(); }

    // Declared before `game_`, so it is destroyed after it and the folder object outlives the game
    // that uses it.
    sdltest::TempDir assets_{"velmora-cache"};
    std::unique_ptr<sdltest::OffscreenGame> game_;
};

TEST_F(CacheTest, SvgIsRasterisedAtTheDrawnSizeOncePerSize) {
    const SpriteTexture* big = sprites().GetFile(File("square.svg"), 300, 300);
    ASSERT_NE(big, nullptr);
    EXPECT_GE(big->width, 300);
    EXPECT_LT(big->width, 330);
    // Taken after the first load, so the checks below count further loads alone.
    const auto loads = sprites().loadCount();
    EXPECT_EQ(sprites().GetFile(File("square.svg"), 300, 300), big);
    EXPECT_EQ(sprites().GetFile(File("square.svg"), 301, 299), big);  // same step of sizes
    EXPECT_EQ(sprites().loadCount(), loads);
    // The square is 64 x 64, so a 40 x 20 request needs a scale of 40/64 for the width and 20/64
    // for the height. The larger one is used, which gives a 40 pixel wide picture that covers both
    // sides.
    const SpriteTexture* small = sprites().GetFile(File("square.svg"), 40, 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 40);  // covers both sides: the wider one decides
    EXPECT_EQ(sprites().loadCount(), loads + 1);
}

TEST_F(CacheTest, FirstDrawRasterisesOnceWhenTheSizeIsDeclared) {
    // square.svg says it is 64 x 64; the same square without a size is only known by rasterising it.
    assets_.Write("Sprites/unsized.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><rect x=\"0\" y=\"0\" "
                  "width=\"64\" height=\"64\" fill=\"#ff8000\"/></svg>\n");
    const SpriteTexture* declared = sprites().GetFile(File("square.svg"), 200, 100);
    ASSERT_NE(declared, nullptr);
    // The declared 64 x 64 gives the scale directly, so the single load is already the one at the
    // drawn size.
    EXPECT_EQ(sprites().loadCount(), 1u);
    const SpriteTexture* unsized = sprites().GetFile(File("unsized.svg"), 200, 100);
    ASSERT_NE(unsized, nullptr);
    // Two more loads for one picture: the first finds its own size, the second rasterises it at
    // the size to be drawn.
    EXPECT_EQ(sprites().loadCount(), 3u);
    // Both are drawn from the same size of picture.
    EXPECT_EQ(declared->width, unsized->width);
    EXPECT_EQ(declared->height, unsized->height);
}

TEST_F(CacheTest, PngIsLoadedOnceAtItsOwnSize) {
    const SpriteTexture* a = sprites().GetFile(File("flat.png"), 200, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->height, 10);
    // A PNG has one texture whatever size is asked for: 50 x 50 returns the same 20 x 10 picture,
    // to be scaled when drawn.
    EXPECT_EQ(sprites().GetFile(File("flat.png"), 50, 50), a);
    EXPECT_EQ(sprites().loadCount(), 1u);
}

TEST_F(CacheTest, MissingOrBrokenSpritesAreNullAndReportedOnce) {
    MemoryLogSink log;
    ScopedLogSink scope(log);
    // Nine failing lookups over three paths must leave three errors, so a failure is remembered
    // for its path. Without that, a missing sprite would log again on each frame.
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
    // Three parent_path() calls climb from the test assets folder to the one that contains
    // `assets`. A trailing slash in the macro would use up one of the steps.
    const auto folder =
        std::filesystem::path(VELMORA_TEST_ASSETS).parent_path().parent_path().parent_path() / "assets" / "Sprites";
    // Counts the pictures looked at, so that a folder without any fails at the end instead of
    // passing with nothing checked.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().string();
        if (entry.path().extension() != ".svg" && entry.path().extension() != ".png") continue;
        ++checked;
        EXPECT_NE(sprites().GetFile(file, 96, 96), nullptr) << file;
        if (entry.path().extension() == ".svg") {
            // Each one says its size, so that its first draw rasterises it once.
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto declared = SpriteCache::DeclaredSvgSize(text);
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            // If the file cannot be opened, `natural` stays null and the assertion below names the
            // file.
            SDL_Surface* natural = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
            if (rw) SDL_RWclose(rw);
            ASSERT_TRUE(declared.has_value()) << file;
            ASSERT_NE(natural, nullptr) << file;
            EXPECT_EQ(*declared, std::make_pair(natural->w, natural->h)) << file;
            SDL_FreeSurface(natural);
        }
        SDL_Surface* loaded = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // The 0 tells IMG_Load_RW not to close the stream, and the SVG loader leaves it open
            // too, so the one SDL_RWclose below serves both.
            loaded = entry.path().extension() == ".svg" ? IMG_LoadSizedSVG_RW(rw, 96, 96) : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
        }
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        // In RGBA32 the alpha is the fourth byte of a pixel in memory on any byte order, which is
        // why the count below can read it at offset 3.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        int shown = 0;
        // Counts pixels with some opacity. Rows are stepped by pitch and not by width times 4,
        // since a surface may pad its rows.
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
    // One field of the style changes at a time, first the size and then the wrap width. Each
    // change needs its own rendering, which takes the count from 1 to 3.
    style.pixelSize = 31;
    texts().Get("Mocha", style);
    style.wrapWidth = 200;
    texts().Get("Mocha", style);
    EXPECT_EQ(texts().renderCount(), 3u);
    // Empty text has nothing to show and gives null, so callers must check the result before
    // drawing.
    EXPECT_EQ(texts().Get("", style), nullptr);

    // A long line wraps at the width into several lines.
    style.pixelSize = 30;
    style.wrapWidth = 150;
    const TextTexture* wrapped = texts().Get("Macchiato Cappuccino Latte", style);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 150);
    // At least two lines high, with 2 pixels allowed for the difference between line spacing and
    // the rendered height.
    EXPECT_GE(wrapped->height, 2 * texts().LineHeight(30) - 2);
    // A line break breaks the line without any wrap width.
    style.wrapWidth = 0;
    const TextTexture* single = texts().Get("Latte Mocha", style);
    const TextTexture* broken = texts().Get("Latte\nMocha", style);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(broken, nullptr);
    // The broken text is as wide as its wider word, the single line as wide as both words and the
    // space.
    EXPECT_LT(broken->width, single->width);
    EXPECT_GE(broken->height, 2 * texts().LineHeight(30) - 2);

    // A separate cache with a limit of 3 entries, using the same font file as the game's own.
    TextCache small(game_->app->window().renderer(), texts().fontFile(), 3);
    for (const char* word : {"un", "deux", "trois", "quatre", "cinq"}) small.Get(word, 20);
    small.EndFrame();
    EXPECT_EQ(small.size(), 5u);  // all were drawn in that frame
    // The second frame draws one word, so the other four are stale. Two of them go, which brings
    // five entries down to the limit of 3, and "cinq" must be among those kept.
    small.Get("cinq", 20);
    small.EndFrame();
    EXPECT_EQ(small.size(), 3u);
    const auto renders = small.renderCount();
    small.Get("cinq", 20);
    EXPECT_EQ(small.renderCount(), renders);
}

// Pictures and labels not drawn in the current frame go, least recently drawn first, once the
// cache holds more bytes of pixels than its budget; those drawn in the frame always stay.
TEST_F(CacheTest, StaleTexturesGoBeyondTheByteBudgetOldestFirst) {
    SDL_Renderer* renderer = game_->app->window().renderer();
    // The limit of 100 entries is far above the four sizes used, so the budget of 300 kB decides.
    // The local name hides the fixture's sprites(), and its counters start at zero.
    SpriteCache sprites(renderer, 100, 300 * 1024);
    // Squares of about 16, 64, 256 and 180 kB, one drawn in each frame.
    const std::vector<int> sides = {64, 128, 256, 200};
    std::vector<std::size_t> bytes;
    // After the third frame about 16 + 64 + 256 = 336 kB are held. Dropping the oldest leaves 320,
    // still too much, so the second goes as well and 256 remain. The fourth brings that to about
    // 436 kB, and dropping the 256 kB square leaves 180.
    for (int side : sides) {
        const SpriteTexture* picture = sprites.GetFile(File("square.svg"), side, side);
        ASSERT_NE(picture, nullptr);
        bytes.push_back(4u * static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
        sprites.EndFrame();
        // Adds up the textures really held, at 4 bytes a pixel, to show that the running total in
        // bytes() is lowered correctly when entries are evicted.
        std::size_t kept = 0;
        for (auto [w, h] : sprites.TextureSizes()) kept += 4u * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        EXPECT_EQ(sprites.bytes(), kept);
        EXPECT_LE(sprites.bytes(), 300u * 1024);
    }
    // The 256 px square pushed out the two before it; the last one pushed it out.
    EXPECT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites.bytes(), bytes.back());
    const auto loads = sprites.loadCount();
    sprites.GetFile(File("square.svg"), 200, 200);
    EXPECT_EQ(sprites.loadCount(), loads);  // kept
    sprites.GetFile(File("square.svg"), 64, 64);
    EXPECT_EQ(sprites.loadCount(), loads + 1);  // gone, rasterised again

    // Everything drawn in one frame stays, whatever the budget.
    for (int side : sides) sprites.GetFile(File("square.svg"), side, side);
    sprites.EndFrame();
    EXPECT_EQ(sprites.size(), sides.size());
    EXPECT_GT(sprites.bytes(), 300u * 1024);

    // With a budget of 0 bytes, whatever was not drawn in the current frame goes. The `this->` is
    // needed because the new variable already hides the fixture's texts() inside its own
    // initialiser.
    TextCache texts(renderer, this->texts().fontFile(), 100, 0);
    const TextTexture* kept = texts.Get("espresso", 40);
    ASSERT_NE(kept, nullptr);
    // Worked out from the texture's size while two labels are held, to be compared with bytes()
    // once one is left.
    const std::size_t one = 4u * static_cast<std::size_t>(kept->width) * static_cast<std::size_t>(kept->height);
    texts.Get("ristretto", 40);
    texts.EndFrame();
    EXPECT_EQ(texts.size(), 2u);
    // The second frame fetches "espresso" alone, so "ristretto" is stale and evicted, and the
    // total falls to the size of the one label.
    texts.Get("espresso", 40);
    texts.EndFrame();
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.bytes(), one);
    const auto renders = texts.renderCount();
    texts.Get("espresso", 40);
    // The label that was drawn is still held after the eviction, so fetching it again renders
    // nothing.
    EXPECT_EQ(texts.renderCount(), renders);
}

}  // namespace
}  // namespace engine
