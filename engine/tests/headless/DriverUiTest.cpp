/*
 * Exercises the scenario driver against a real canvas: finding elements by name, tapping them, and
 * reading their text, colour and sprite. The fixture writes a sprite and a scene to a scratch
 * folder, starts the scene and steps one frame, so each test begins with a running UI. Touches go
 * from the driver through the canvas to the button's bindings, which call methods on a probe
 * script, and the probe's lists of frame numbers are what the tests read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "HeadlessTestSupport.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/ScenarioError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::InputProbe;
using testing::ScratchAssets;

// A camera, a canvas that fills its view and a few UI elements on it.
class DriverUiTest : public ::testing::Test {
protected:
    DriverUiTest() {
        // An output stream does not create folders, so this one has to exist before the sprite is
        // written.
        std::filesystem::create_directories(std::filesystem::path(assets.root()) / "Sprites");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the scene loads it.
        std::ofstream(std::filesystem::path(assets.root()) / "Sprites" / "clues.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
        assets.Scene("ui", R"({"objects":[
            {"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
             "components":[{"type":"Camera","orthographicSize":5}]},
            {"name":"Probe","components":[{"type":"InputProbe"}]},
            {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[720,1280]}],"children":[
                {"name":"buttonPlay","transform":{"anchoredPosition":[100,200],"size":[200,100]},
                 "components":[{"type":"Image","sprite":"Sprites/clues","color":"ff8000"},
                               {"type":"UiEventBinding",
                                "press":{"object":"Probe","script":"InputProbe","method":"Pressed"},
                                "release":{"object":"Probe","script":"InputProbe","method":"Released"}}]},
                {"name":"gameTitle2","transform":{"anchoredPosition":[0,-300],"size":[400,80]},
                 "components":[{"type":"Text","text":"Level 5/288","color":"00ff00"}]},
                {"name":"richLabel","transform":{"anchoredPosition":[0,-400],"size":[400,80]},
                 "components":[{"type":"RichText","text":"<b>Day</b> 1"}]},
                {"name":"plain","transform":{"anchoredPosition":[-200,0],"size":[100,100]},
                 "components":[{"type":"Image"}]}]}]})");
        platform.StartScene("ui");
        // The frame is stepped before a test body begins, so tests that count frames take the
        // clock's current value as their base.
        platform.driver().StepFrames(1);
    }
    InputProbe& Probe() { return platform.engine().FindRequired("Probe").RequireComponent<InputProbe>(); }
    ScenarioDriver& driver() { return platform.driver(); }

    ScratchAssets assets;
    // Declared after the assets because it is built from their root; it is also destroyed first,
    // while the folder still exists.
    HeadlessPlatform platform{assets.root()};
};

TEST_F(DriverUiTest, ScreenPointIsTheRectCentreThroughTheCanvasCamera) {
    // The canvas matches the 720×1280 screen one unit to one pixel, origin at its centre.
    const Vec2 p = driver().ScreenPointOf("buttonPlay");
    EXPECT_NEAR(p.x, 360 + 100, 1e-3);
    EXPECT_NEAR(p.y, 640 + 200, 1e-3);
    // Asks which elements lie under the point, so a centre that is right in numbers but misses the
    // button would still fail.
    const auto hits = driver().HitsAt(p);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), "buttonPlay");
}

TEST_F(DriverUiTest, TapReachesThePressAndReleaseBindingsOnce) {
    const auto before = platform.engine().clock().frameCount();
    // A tap takes two frames of its own: the press binding runs in the first and the release
    // binding in the second.
    driver().Tap("buttonPlay");
    ASSERT_EQ(Probe().presses.size(), 1u);
    ASSERT_EQ(Probe().releases.size(), 1u);
    EXPECT_EQ(Probe().presses[0], before + 1);
    EXPECT_EQ(Probe().releases[0], before + 2);
    // Further frames must not repeat either call.
    driver().StepFrames(5);
    EXPECT_EQ(Probe().presses.size(), 1u);
    EXPECT_EQ(Probe().releases.size(), 1u);

    // A tap beside the button reaches nothing.
    driver().TapAt({10, 10});
    EXPECT_EQ(Probe().presses.size(), 1u);
}

TEST_F(DriverUiTest, PressAndReleaseSeparately) {
    // Press steps its frame itself, so the binding has already run when it returns. The finger
    // then stays down until Release.
    driver().Press("buttonPlay");
    EXPECT_EQ(Probe().presses.size(), 1u);
    EXPECT_TRUE(Probe().releases.empty());
    driver().StepFrames(3);
    EXPECT_TRUE(Probe().releases.empty());
    driver().Release();
    EXPECT_EQ(Probe().releases.size(), 1u);
}

TEST_F(DriverUiTest, TextsColoursAndSprites) {
    EXPECT_EQ(driver().Text("gameTitle2"), "Level 5/288");
    // Rich text comes back with its markup, as written in the scene.
    EXPECT_EQ(driver().Text("richLabel"), "<b>Day</b> 1");
    EXPECT_EQ(driver().ColorOf("gameTitle2"), Color(0, 1, 0, 1));
    const Color orange = driver().ColorOf("buttonPlay");
    EXPECT_FLOAT_EQ(orange.r, 1);
    // The colour ff8000 has 80 hex in green, which is 128 of 255.
    EXPECT_NEAR(orange.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(orange.b, 0);
    EXPECT_EQ(driver().SpriteOf("buttonPlay"), "Sprites/clues");
    // An image with no sprite gives an empty text; an object with no image at all, as on the next
    // line, is an error.
    EXPECT_EQ(driver().SpriteOf("plain"), "");
    EXPECT_THROW(driver().SpriteOf("gameTitle2"), ScenarioError);
    EXPECT_THROW(driver().Text("buttonPlay"), ScenarioError);
}

// Copies share one name: each is found, in hierarchy order, and asked on its own.
TEST_F(DriverUiTest, EveryObjectOfANameInOrderAndItsOwnLooks) {
    GameObject& canvas = platform.engine().FindRequired("Canvas");
    // An inactive namesake placed first: if it were counted, each index below would be off by one.
    GameObject& hidden = platform.engine().CreateObject("tile", &canvas);
    hidden.SetActive(false);
    const char* letters[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        GameObject& tile = platform.engine().CreateObject("tile", &canvas);
        tile.transform().sizeDelta = {60, 60};
        // The three tiles sit at x -200, -50 and 100, and their blue falls from 1 to 0.75 to 0.5,
        // so no tile can be mistaken for another.
        tile.transform().SetAnchoredPosition({-200.0f + 150.0f * static_cast<float>(k), 300});
        Image& image = tile.AddComponent<Image>();
        image.color = Color(0, 0, 1.0f - 0.25f * static_cast<float>(k), 1);
        if (k == 1) image.SetSprite("Sprites/clues");
        // The text sits on a child, while the driver is asked about the tile, so it has to look
        // below the object it is given.
        GameObject& label = platform.engine().CreateObject("label", &tile);
        Text& text = label.AddComponent<Text>();
        text.text = letters[k];
        text.color = Color(1, 0, 0, 1);
    }
    driver().StepFrames(1);

    const auto tiles = driver().FindAll("tile");
    ASSERT_EQ(tiles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Indices start at 0 and follow the same order as FindAll, down to the same object.
        EXPECT_EQ(&driver().RequireNth("tile", k), tiles[static_cast<std::size_t>(k)]);
        EXPECT_EQ(driver().Text(*tiles[static_cast<std::size_t>(k)]), letters[k]);
        EXPECT_FLOAT_EQ(driver().ColorOf(*tiles[static_cast<std::size_t>(k)]).b, 1.0f - 0.25f * static_cast<float>(k));
        // The label's red, in contrast to the image's blue that ColorOf gives for the same tile.
        EXPECT_EQ(driver().TextColorOf(*tiles[static_cast<std::size_t>(k)]), Color(1, 0, 0, 1));
    }
    EXPECT_EQ(driver().SpriteOf(*tiles[1]), "Sprites/clues");
    EXPECT_EQ(driver().SpriteOf(*tiles[0]), "");
    EXPECT_EQ(driver().MaterialOf(*tiles[0]), "");
    EXPECT_EQ(driver().ScreenPointOf(*tiles[2]).x, 360 + 100);
    // Three tiles have indices 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(driver().RequireNth("tile", 3), ScenarioError);
    EXPECT_TRUE(driver().FindAll("nothing").empty());
    EXPECT_EQ(driver().Find("tile"), tiles[0]);
}

}  // namespace
}  // namespace engine
