// Offscreen drawing of a test scene, checked pixel by pixel.

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include "SdlTestSupport.h"
#include "engine/core/Camera.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using sdltest::Near;
using sdltest::PixelAt;
using sdltest::Place;
using sdltest::Rgba;
using sdltest::ToString;

// Tests build their elements by hand in an engine that has loaded no scene, then compare a
// screenshot with colours worked out from what they placed. Coordinates run up from the lower-left
// corner in screen pixels. The game is declared after the asset folder, so it is destroyed first
// and the folder outlives it.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.Write("Sprites/white.svg", sdltest::SquareSvg());
        assets_.Write("Materials/Tinted.json", R"({"shader":"tinted","colors":{"_NewColor":"80ffff"}})");
        assets_.Write("Materials/Gradient.json",
                      R"({"shader":"gradient","colors":{"_TopColor":"ff0000","_BottomColor":"0000ff"}})");
        game_ = std::make_unique<sdltest::OffscreenGame>(assets_.path());
    }

    Engine& engine() { return *game_->engine; }

    Canvas& MakeCanvas(const std::string& name, int order) {
        GameObject& go = engine().CreateObject(name);
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.sortingOrder = order;
        canvas.UpdateLayout();
        return canvas;
    }

    // With no sprite set the image draws as a plain rectangle in its colour, which is how the
    // tests get floors and rows of a known colour. Position and size are relative to the parent's
    // lower-left corner.
    Image& MakeImage(GameObject* parent, const std::string& name, float x, float y, float w, float h,
                     Color color = Color::White()) {
        Image& image = Place(engine(), parent, name, x, y, w, h).AddComponent<Image>();
        image.color = color;
        return image;
    }

    Text& MakeText(GameObject* parent, const std::string& name, TextKind kind, const std::string& content,
                   float x, float y, float w, float h, Color color) {
        Text& text = Place(engine(), parent, name, x, y, w, h).AddComponent<Text>(kind);
        text.text = content;
        text.fontSize = 40;
        text.color = color;
        text.alignment = TextAnchor::MiddleLeft;
        return text;
    }

    // The frame as written to PNG and read back.
    SDL_Surface* Shoot(const std::string& name) {
        const std::string file = (assets_.path() / (name + ".png")).string();
        std::string error;
        // Tests change an element and call this straight away, so they depend on the save drawing
        // a fresh frame.
        EXPECT_TRUE(game_->app->SaveScreenshot(file, &error)) << error;
        // A copy stays in the build folder for a look.
        std::error_code ec;
        // The error code overload keeps a failed copy from throwing or failing the test.
        // Overwriting matters because one test may shoot the same name several times.
        std::filesystem::copy_file(file, std::string(VELMORA_TEST_BINARY_DIR) + "/sdl_" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        SDL_Surface* loaded = IMG_Load(file.c_str());
        // An ASSERT cannot be used in a function that returns a value, so a null surface can reach
        // the caller. The caller also owns the surface and frees it.
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        return loaded;
    }

    // Counts over a half-open box: x0 and y0 are inside, x1 and y1 are not. From (20, 820) to
    // (700, 890) that is 680 x 70 = 47600 pixels.
    static int CountNear(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgba colour, int tolerance) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(PixelAt(s, x, y), colour, tolerance) ? 1 : 0;
        return n;
    }

    sdltest::TempDir assets_{"velmora-render"};
    std::unique_ptr<sdltest::OffscreenGame> game_;
};

// A macro, so that a failure is reported at the probing line. A braced colour has to be passed in
// parentheses, or its commas would split it into several macro arguments.
#define EXPECT_PIXEL(surface, x, y, expected)                                                  \
    do {                                                                                       \
        const Rgba actual_ = PixelAt(surface, x, y);                                           \
        EXPECT_TRUE(Near(actual_, expected)) << "at (" << (x) << ", " << (y) << ") got " << ToString(actual_) \
                                             << ", wanted " << ToString(expected);             \
    } while (0)

// Near needs all three channels within the tolerance, so one channel that is more than 40 away is
// enough to pass.
#define EXPECT_NOT_PIXEL(surface, x, y, unwanted)                                              \
    do {                                                                                       \
        const Rgba actual_ = PixelAt(surface, x, y);                                           \
        EXPECT_FALSE(Near(actual_, unwanted, 40)) << "at (" << (x) << ", " << (y) << ") got " << ToString(actual_); \
    } while (0)

TEST_F(RenderTest, TestSceneShowsEveryKindOfElement) {
    // The top canvas comes first in the hierarchy: only its sorting order puts it on top.
    Canvas& front = MakeCanvas("Front", 5);
    Canvas& back = MakeCanvas("Back", 0);
    GameObject* b = &back.gameObject();

    // The gradient lies behind everything and has no green at any height, so a white or green
    // pixel can only come from an element drawn over it.
    Image& background = MakeImage(b, "background", 0, 0, 720, 1280);
    background.SetMaterial("Materials/Gradient");

    Image& tintA = MakeImage(b, "tintA", 20, 1100, 100, 100, Color(1, 0.5f, 1));
    tintA.SetSprite("Sprites/white");
    tintA.SetMaterial("Materials/Tinted");
    Image& tintB = MakeImage(b, "tintB", 140, 1100, 100, 100);
    tintB.SetMaterial("Materials/Tinted");
    // Both images must hold the same material object, not equal copies: the colour change at the
    // end is made through tintA and expected on tintB.
    ASSERT_EQ(tintA.material, tintB.material);

    Image& fill = MakeImage(b, "fill", 20, 950, 200, 100);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = FillOrigin::Left;
    fill.SetFillAmount(0.5f);

    // The box is centred on (310, 1000), and the four probes further down lie 25 pixels from the
    // centre both ways, one in each quarter.
    Image& radial = MakeImage(b, "radial", 260, 950, 100, 100);
    radial.type = ImageType::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.fillOrigin = FillOrigin::Top;
    radial.fillClockwise = true;
    radial.SetFillAmount(0.25f);

    // The two labels take accented Latin and Cyrillic letters through the plain and the rich kind.
    // Their different colours let the pixel counts tell them apart.
    MakeText(b, "plain", TextKind::Plain, "Café crème, déjà vu; Œuvre Ÿ ß", 20, 820, 680, 70, Color::White());
    MakeText(b, "rich", TextKind::Rich, "Привет, мир! Ёлка, щи", 20, 730, 680, 70, Color(1, 1, 0));

    // A list whose rows run past its masked viewport above and below.
    GameObject& viewport = Place(engine(), b, "listViewport", 20, 300, 300, 300);
    viewport.AddComponent<RectMask>();
    GameObject& content = Place(engine(), &viewport, "Content", 0, -150, 300, 600);
    // Content starts at y = 300 - 150 = 150, so row i covers 150 + 100i to 245 + 100i. Row 1
    // (green, 250 to 345) crosses the viewport's lower edge at 300 and row 4 (magenta, 550 to 645)
    // its upper edge at 600. Both edges therefore cut through a row and not through a gap, and a
    // missing clip would show at 298 and 602.
    for (int i = 0; i < 6; ++i)
        MakeImage(&content, "row" + std::to_string(i), 10, i * 100.0f, 280, 95,
                  i % 2 ? Color(0, 1, 0) : Color(1, 0, 1));

    MakeImage(b, "under", 400, 300, 200, 200, Color(0, 1, 0));
    MakeImage(&front.gameObject(), "cover", 450, 350, 100, 100, Color(1, 0.5f, 0));

    SDL_Surface* shot = Shoot("render_scene");
    ASSERT_NE(shot, nullptr);
    // The probes use layout coordinates as pixel coordinates, which holds only while the picture
    // has the size of the layout.
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);

    // Gradient: the top colour at the top, the bottom colour at the bottom, half-way between.
    EXPECT_PIXEL(shot, 710, 1279, (Rgba{255, 0, 0}));
    // The column x = 710 is clear of the other elements, which reach 700 at most.
    EXPECT_PIXEL(shot, 710, 0, (Rgba{0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(shot, 710, 640), Rgba{128, 0, 128}, 4)) << ToString(PixelAt(shot, 710, 640));

    // Tint: sprite x image colour x material colour.
    EXPECT_PIXEL(shot, 70, 1150, (Rgba{128, 128, 255}));
    // The material colour 80ffff is (128, 255, 255). White leaves it as it is; tintA's colour (1,
    // 0.5, 1) halves the green, giving (128, 128, 255). tintB has no sprite, so the tint must work
    // without one too.
    EXPECT_PIXEL(shot, 190, 1150, (Rgba{128, 255, 255}));

    // Fill to 0.5 from the left: the edge is at x = 120.
    EXPECT_PIXEL(shot, 30, 1000, (Rgba{255, 255, 255}));
    EXPECT_PIXEL(shot, 118, 1000, (Rgba{255, 255, 255}));
    // The probes stay two pixels away from the edge on either side. Here the gradient shows, about
    // (199, 0, 56), which is far from white in green and blue.
    EXPECT_NOT_PIXEL(shot, 122, 1000, (Rgba{255, 255, 255}));
    EXPECT_NOT_PIXEL(shot, 210, 1000, (Rgba{255, 255, 255}));

    // A quarter turn clockwise from the top: the upper-right quarter only.
    EXPECT_PIXEL(shot, 335, 1025, (Rgba{255, 255, 255}));
    EXPECT_NOT_PIXEL(shot, 285, 1025, (Rgba{255, 255, 255}));
    EXPECT_NOT_PIXEL(shot, 335, 975, (Rgba{255, 255, 255}));
    EXPECT_NOT_PIXEL(shot, 285, 975, (Rgba{255, 255, 255}));

    // Text: glyphs in the label's colour, inside its rectangle only.
    EXPECT_GT(CountNear(shot, 20, 820, 700, 890, Rgba{255, 255, 255}, 10), 800);
    // Only a lower bound, since the exact count depends on the glyph shapes. The narrow tolerance
    // leaves out most of the blended glyph edges.
    EXPECT_GT(CountNear(shot, 20, 730, 700, 800, Rgba{255, 255, 0}, 10), 800);
    // Yellow has no blue, so a white pixel here would mean that the label's colour was not
    // applied.
    EXPECT_EQ(CountNear(shot, 20, 730, 700, 800, Rgba{255, 255, 255}, 10), 0);

    // Clipped list: rows show inside the viewport up to its edges and nowhere outside.
    EXPECT_PIXEL(shot, 100, 301, (Rgba{0, 255, 0}));
    EXPECT_PIXEL(shot, 100, 598, (Rgba{255, 0, 255}));
    EXPECT_NOT_PIXEL(shot, 100, 298, (Rgba{0, 255, 0}));
    EXPECT_NOT_PIXEL(shot, 100, 298, (Rgba{255, 0, 255}));
    EXPECT_NOT_PIXEL(shot, 100, 602, (Rgba{0, 255, 0}));
    EXPECT_NOT_PIXEL(shot, 100, 602, (Rgba{255, 0, 255}));

    // The higher canvas covers the lower one, which shows around it.
    EXPECT_PIXEL(shot, 500, 400, (Rgba{255, 128, 0}));
    EXPECT_PIXEL(shot, 420, 320, (Rgba{0, 255, 0}));
    SDL_FreeSurface(shot);

    // A material colour changed once shows on every image that uses it, in the next frame.
    tintA.material->SetColor("_NewColor", Color(0, 1, 0));
    SDL_Surface* again = Shoot("render_scene_retinted");
    ASSERT_NE(again, nullptr);
    // White x (1, 0.5, 1) x (0, 1, 0) gives half green, 128; tintB, being white, shows the full
    // 255.
    EXPECT_PIXEL(again, 70, 1150, (Rgba{0, 128, 0}));
    EXPECT_PIXEL(again, 190, 1150, (Rgba{0, 255, 0}));
    SDL_FreeSurface(again);
}

// Three ways of not showing are tried over a blue floor: an inactive object, a disabled component
// and an alpha of zero. Each must leave the floor's blue untouched.
TEST_F(RenderTest, AlphaBlendsAndHiddenElementsAreNotDrawn) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject* c = &canvas.gameObject();
    MakeImage(c, "floor", 0, 0, 720, 1280, Color(0, 0, 1));
    MakeImage(c, "glass", 100, 100, 200, 200, Color(1, 1, 1, 0.5f));
    MakeImage(c, "hidden", 400, 100, 200, 200, Color(1, 0, 0)).gameObject().SetActive(false);
    MakeImage(c, "disabled", 400, 400, 200, 200, Color(1, 0, 0)).SetEnabled(false);
    MakeImage(c, "clear", 100, 400, 200, 200, Color(1, 0, 0, 0));

    SDL_Surface* shot = Shoot("render_alpha");
    ASSERT_NE(shot, nullptr);
    // Half of white over blue: red and green become 0.5 x 255 = 128, while blue is 255 in both and
    // stays.
    EXPECT_PIXEL(shot, 200, 200, (Rgba{128, 128, 255}));
    EXPECT_PIXEL(shot, 500, 200, (Rgba{0, 0, 255}));
    EXPECT_PIXEL(shot, 500, 500, (Rgba{0, 0, 255}));
    EXPECT_PIXEL(shot, 200, 500, (Rgba{0, 0, 255}));
    SDL_FreeSurface(shot);
}

TEST_F(RenderTest, ColourChangesOfALabelReuseItsRenderedText) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    Text& label = MakeText(&canvas.gameObject(), "label", TextKind::Plain, "Espresso", 20, 600, 680, 80,
                           Color(1, 1, 1, 0));
    TextCache& texts = game_->app->renderer().texts();
    game_->app->DrawFrame();  // transparent: nothing rendered yet
    // Starting from zero lets the counts below be exact totals.
    EXPECT_EQ(texts.renderCount(), 0u);
    for (int i = 1; i <= 10; ++i) {
        label.color = Color(1, 1, 1, i / 10.0f);
        game_->app->DrawFrame();
    }
    // Ten frames at alpha 0.1 to 1.0 cost one rendering, so a fade must not make the cache render
    // the text again. Changed text must, as the next count shows.
    EXPECT_EQ(texts.renderCount(), 1u);
    label.text = "Americano";
    game_->app->DrawFrame();
    EXPECT_EQ(texts.renderCount(), 2u);
}

TEST_F(RenderTest, ABestFitLineTooWideForItsRectangleIsDrawnSmallerInsideIt) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject* c = &canvas.gameObject();
    MakeImage(c, "floor", 0, 0, 720, 1280, Color(0, 0, 1));
    // The second case is the control: it shows that the line at its full size really is wider than
    // 320 pixels, without which the first case would prove nothing.
    struct Case {
        const char* what;
        bool bestFit;
        bool inside;
    } cases[] = {{"best fit", true, true}, {"overflowing", false, false}};
    for (const auto& k : cases) {
        Text& label = MakeText(c, "label", TextKind::Plain, "Segunda-feira Expresso", 200, 600, 320, 80, Color(1, 1, 1));
        // Without wrapping the line cannot get narrower by breaking in two; centred, it would
        // spill over both sides.
        label.wrap = false;
        label.bestFit = k.bestFit;
        label.alignment = TextAnchor::MiddleCenter;
        SDL_Surface* shot = Shoot(std::string("render_bestfit_") + (k.bestFit ? "on" : "off"));
        ASSERT_NE(shot, nullptr);
        // The strips left and right of the rectangle, which spans x 200 to 520. They begin 40
        // pixels below it to catch low glyph parts.
        const int outside = CountNear(shot, 0, 560, 200, 680, Rgba{255, 255, 255}, 60) +
                            CountNear(shot, 520, 560, 720, 680, Rgba{255, 255, 255}, 60);
        const int inside = CountNear(shot, 200, 560, 520, 680, Rgba{255, 255, 255}, 60);
        EXPECT_GT(inside, 200) << k.what;
        // Comparing two truths checks both cases in one line: nothing outside with best fit,
        // something outside without it.
        EXPECT_EQ(outside == 0, k.inside) << k.what << ": " << outside << " white pixels outside";
        SDL_FreeSurface(shot);
        // The label has to go before the next case, whose pixel counts would otherwise include it.
        engine().Destroy(&label.gameObject());
        game_->app->DrawFrame();
    }
}

// A tinted material draws its layer sprites in the element's own colour, untinted: under the
// element's sprite, or over it; a sprite it names no layers for draws as before.
TEST_F(RenderTest, ATintedMaterialsLayersDrawUntintedUnderAndOverTheSprite) {
    // A white square in the middle half of a transparent picture. On the 400 pixel tile placed at
    // 100 it covers 200 to 400, so the probe at 300 hits it and the one at 130 meets only the
    // tile's border.
    assets_.Write("Sprites/middle.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                  R"(<rect x="16" y="16" width="32" height="32" fill="#ffffff"/></svg>)");
    // Layers are looked up by the element's sprite: white gets the small square over it, and the
    // small square gets white under it.
    assets_.Write("Materials/Layered.json", R"({"shader":"tinted","colors":{"_NewColor":"0000ff"},
        "layers":{"Sprites/white":{"over":"Sprites/middle"},"Sprites/middle":{"under":"Sprites/white"}}})");
    auto layered = engine().resources().LoadMaterial("Materials/Layered");
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject* c = &canvas.gameObject();
    MakeImage(c, "floor", 0, 0, 720, 1280, Color(0, 0, 0));
    // With a blue tint, the tinted sprite turns blue while its layer keeps the element's colour.
    // For a red element the sprite becomes red x blue = black and the layer stays red, which shows
    // that the layer takes the element's colour but not the material's.
    struct Case {
        const char* what;
        const char* sprite;
        std::shared_ptr<Material> material;
        Color colour;
        Rgba middle, edge;
    } cases[] = {
        {"over", "Sprites/white", layered, Color(1, 1, 1), {255, 255, 255}, {0, 0, 255}},
        {"under", "Sprites/middle", layered, Color(1, 1, 1), {0, 0, 255}, {255, 255, 255}},
        {"over, in the element's colour", "Sprites/white", layered, Color(1, 0, 0), {255, 0, 0}, {0, 0, 0}},
        {"without a material", "Sprites/white", nullptr, Color(1, 1, 1), {255, 255, 255}, {255, 255, 255}},
    };
    for (const auto& k : cases) {
        Image& image = MakeImage(c, "tile", 100, 100, 400, 400, k.colour);
        image.sprite = engine().resources().LoadSprite(k.sprite);
        image.material = k.material;
        SDL_Surface* shot = Shoot("render_layers");
        ASSERT_NE(shot, nullptr);
        // Names the case in a failure, since the pixel checks print only position and colours.
        SCOPED_TRACE(k.what);
        EXPECT_PIXEL(shot, 300, 300, k.middle);
        EXPECT_PIXEL(shot, 130, 130, k.edge);
        // Outside the tile, which ends at 500: neither sprite nor layer may spill over.
        EXPECT_PIXEL(shot, 600, 600, (Rgba{0, 0, 0}));
        SDL_FreeSurface(shot);
        engine().Destroy(&image.gameObject());
        game_->app->DrawFrame();
    }
}

// A label's rim lies around its glyphs, as wide as asked, in its colour, and fades with the label.
TEST_F(RenderTest, ALabelsRimSurroundsItsGlyphs) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject* c = &canvas.gameObject();
    MakeImage(c, "floor", 0, 0, 720, 1280, Color(0, 0, 1));
    Text& label = MakeText(c, "label", TextKind::Plain, "Latte", 100, 600, 500, 100, Color(1, 1, 1));
    // Returns how many pixels have the rim's colour and, on the way, checks that each of them has
    // a glyph pixel close by.
    auto count = [&](const char* name, Rgba colour) {
        SDL_Surface* shot = Shoot(name);
        const int n = CountNear(shot, 0, 500, 720, 800, colour, 40);
        // Every rim pixel lies within the rim's width of a glyph pixel.
        int stray = 0;
        for (int y = 500; y < 800; ++y)
            for (int x = 0; x < 720; ++x) {
                if (!Near(PixelAt(shot, x, y), colour, 40)) continue;
                bool near = false;
                // Looks 4 pixels each way, one more than the rim's width of 3, to allow for soft
                // edges. PixelAt checks its bounds, so neighbours beyond the screen's sides may be
                // asked for.
                for (int dy = -4; dy <= 4 && !near; ++dy)
                    for (int dx = -4; dx <= 4 && !near; ++dx) near = Near(PixelAt(shot, x + dx, y + dy), Rgba{255, 255, 255}, 80);
                stray += !near;
            }
        EXPECT_EQ(stray, 0) << name;
        SDL_FreeSurface(shot);
        return n;
    };
    // Before a rim is set there must be no red at all, so the red counted later is the rim's.
    EXPECT_EQ(count("render_rim_none", Rgba{255, 0, 0}), 0);
    label.outlineColor = Color(1, 0, 0);
    label.outlineWidth = 3;
    EXPECT_GT(count("render_rim", Rgba{255, 0, 0}), 300);
    // The outline colour itself stays opaque; only the label's alpha drops to zero, and the rim
    // must vanish with it.
    label.color = Color(1, 1, 1, 0);
    EXPECT_EQ(count("render_rim_faded", Rgba{255, 0, 0}), 0);
}

TEST_F(RenderTest, SmokeParticlesDrawFromTheEffectTime) {
    // The black camera background stands in for a floor image, so whatever is not black must be
    // smoke.
    engine().CreateObjectWith<Camera>("Main Camera").gameObject().SetTag("MainCamera");
    engine().MainCamera()->backgroundColor = Color::Black();
    Canvas& canvas = MakeCanvas("Canvas", 0);
    ParticleEffect& smoke = Place(engine(), &canvas.gameObject(), "Smoke", 360, 500, 10, 10).AddComponent<ParticleEffect>();
    smoke.rate = 20;
    smoke.duration = 1;
    smoke.lifetime = 1.5f;
    smoke.speed = 80;
    smoke.startColor = Color(1, 1, 1, 0.8f);

    // Counts the pixels that are not black by subtracting the black ones from the whole picture.
    auto lit = [&](SDL_Surface* s) { return 1280 * 720 - CountNear(s, 0, 0, 720, 1280, Rgba{0, 0, 0}, 2); };

    SDL_Surface* before = Shoot("smoke_before");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(lit(before), 0);
    SDL_FreeSurface(before);

    smoke.Play();
    // 30 steps of 1/60 make half a second, within the duration of 1, so the effect is still
    // emitting.
    for (int i = 0; i < 30; ++i) smoke.Advance(1.0f / 60);
    SDL_Surface* first = Shoot("smoke_running");
    // No Advance comes between the two shots. Drawing must therefore neither move the particles
    // nor pick new random values.
    SDL_Surface* second = Shoot("smoke_running_again");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int shown = lit(first);
    EXPECT_GT(shown, 500);
    // Particles rise from the emitter: nothing far below it.
    EXPECT_EQ(450 * 720 - CountNear(first, 0, 0, 720, 450, Rgba{0, 0, 0}, 2), 0);
    // Same time, same picture.
    EXPECT_EQ(std::memcmp(first->pixels, second->pixels, static_cast<size_t>(first->pitch) * first->h), 0);
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);

    // Emission ends with the duration; the last particles fade out over their lifetime.
    for (int i = 0; i < 180; ++i) smoke.Advance(1.0f / 60);
    // The 180 steps add 3 seconds, 3.5 in all, which is past the duration plus one lifetime, 1 +
    // 1.5 = 2.5.
    EXPECT_FALSE(smoke.isAlive());
    SDL_Surface* after = Shoot("smoke_after");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(lit(after), 0);
    SDL_FreeSurface(after);
}

// FillPolygon is static and works in a unit square, so these checks need no game or window.
TEST(FillPolygonTest, CoversTheRevealedPart) {
    // Area of a fan (first point is shared by all its triangles).
    auto area = [](const std::vector<Vec2>& p) {
        double a = 0;
        // Writing k + 1 < size, not k < size - 1, keeps an empty polygon from wrapping the
        // unsigned size; fewer than three points give an area of 0. Each triangle counts as
        // positive, so a fan that folds back on itself comes out too large.
        for (std::size_t k = 1; k + 1 < p.size(); ++k)
            a += 0.5 * std::abs((p[k].x - p[0].x) * (p[k + 1].y - p[0].y) - (p[k + 1].x - p[0].x) * (p[k].y - p[0].y));
        return a;
    };
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        // The share of the unit square, which equals the amount once that is held to 0 to 1: 1.5
        // counts as 1 and -1 as 0. For radial fills this works only at eighths; a sixteenth of a
        // turn would cover about 0.052, not 0.0625.
        double expectedArea;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.3f, 0.3},
        {FillMethod::Vertical, FillOrigin::Top, true, 1.5f, 1.0},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.125f, 0.125},
        {FillMethod::Radial360, FillOrigin::Bottom, false, 0.5f, 0.5},
        {FillMethod::Radial360, FillOrigin::Left, true, 0.75f, 0.75},
        // The sweep is by angle, so the area matches the amount at eighths of a turn.
        {FillMethod::Radial360, FillOrigin::Right, false, 0.875f, 0.875},
        {FillMethod::Radial360, FillOrigin::Top, true, 1.0f, 1.0},
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.0f, 0.0},
        {FillMethod::Radial360, FillOrigin::Top, true, -1.0f, 0.0},
    };
    for (const Case& c : cases) {
        const auto fan = SdlUiRenderer::FillPolygon(static_cast<int>(c.method), static_cast<int>(c.origin),
                                                    c.clockwise, c.amount);
        EXPECT_NEAR(area(fan), c.expectedArea, 1e-4) << int(c.method) << " " << int(c.origin) << " " << c.amount;
        // A polygon of the right area could still lie partly outside the element, so each point is
        // checked, with a little room for float rounding.
        for (const Vec2& p : fan) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
        }
    }
    // Clockwise from the top, an eighth turn ends at the upper-right corner.
    const auto eighth = SdlUiRenderer::FillPolygon(int(FillMethod::Radial360), int(FillOrigin::Top), true, 0.125f);
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(eighth.empty());
    // The area is the same in either direction, so only the end point shows the turn:
    // counter-clockwise it would end at (0, 1).
    EXPECT_NEAR(eighth.back().x, 1, 1e-5);
    EXPECT_NEAR(eighth.back().y, 1, 1e-5);
}

}  // namespace
}  // namespace engine
