// The UI hit test: which elements a screen point finds, and in which order.

#include "UiTestSupport.h"

namespace uitest {
namespace {

// Loads small JSON scenes and compares the names found at a screen point, or the built draw list,
// with the expected order. The table test covers which elements can be hit, how viewports clip
// them and how canvases sort; the other tests change sorting, screen size and camera, or look up
// shown texts by kind. Hits run from the top down and the draw list from the bottom up, so a
// change to the sorting rules has to keep both in step. On the default 720 by 1280 screen,
// Screen(0, 0) is pixel (360, 640).
const std::string kImg = R"({"type":"Image"})";

// objects is the inside of the scene's object list, and expected is the complete result: an extra
// hit fails a case just as a missing one does.
struct HitCase {
    const char* what;
    std::string objects;
    Vec2 point;
    std::vector<std::string> expected;  // top-most first
};

class HitTest : public UiWorld {};

TEST_F(HitTest, FindsCatchingShownElementsTopMostFirst) {
    const Vec2 centre = Screen(0, 0);
    // Most cases put a plain element A under the one being tested, so a skipped element shows as A
    // alone and not as an empty result that could have other causes. In the nested viewports, V1
    // spans x from -50 to 50 and V2 from -10 to 90. The point at -30 lies in V1 and in E, but
    // outside the overlap of -10 to 50.
    const std::vector<HitCase> cases = {
        {"later sibling draws on top", CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," + Box("B", 0, 0, 100, 100, kImg)),
         centre, {"B", "A"}},
        {"a child draws over its parent",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg, R"(,"children":[)" + Box("Kid", 0, 0, 10, 10, kImg) + "]")),
         centre, {"Kid", "A"}},
        {"not catching touches is skipped",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," + Box("B", 0, 0, 100, 100, R"({"type":"Image","raycastTarget":false})")),
         centre, {"A"}},
        {"inactive object is skipped",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," + Box("B", 0, 0, 100, 100, kImg, R"(,"active":false)")),
         centre, {"A"}},
        {"child of an inactive parent is skipped",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," +
                                 Box("P", 0, 0, 100, 100, "", R"(,"active":false,"children":[)" + Box("Kid", 0, 0, 100, 100, kImg) + "]")),
         centre, {"A"}},
        {"disabled component is skipped",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," + Box("B", 0, 0, 100, 100, R"({"type":"Image","enabled":false})")),
         centre, {"A"}},
        {"scale 0 is not hit",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," +
                                 R"({"name":"B","transform":{"size":[100,100],"scale":[0,0,0]},"components":[{"type":"Image"}]})"),
         centre, {"A"}},
        {"child of a scale-0 parent is not hit",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," +
                                 R"({"name":"P","transform":{"size":[100,100],"scale":[0,0,0]},"children":[)" +
                                 Box("Kid", 0, 0, 100, 100, kImg) + "]}"),
         centre, {"A"}},
        {"transparent image still catches",
         CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg) + "," + Box("B", 0, 0, 100, 100, R"({"type":"Image","color":"ffffff00"})")),
         centre, {"B", "A"}},
        {"outside the clipping viewport is not hit",
         CanvasJson("C", "", Box("View", 0, 0, 100, 100, R"({"type":"RectMask"})",
                                 R"(,"children":[)" + Box("Out", 0, 100, 100, 100, kImg) + "," + Box("In", 0, 0, 50, 50, kImg) + "]")),
         Screen(0, 80), {}},
        {"inside the clipping viewport is hit",
         CanvasJson("C", "", Box("View", 0, 0, 100, 100, R"({"type":"Mask"})",
                                 R"(,"children":[)" + Box("Out", 0, 40, 100, 100, kImg) + "]")),
         Screen(0, 40), {"Out"}},
        {"nested viewports clip to their overlap",
         CanvasJson("C", "", Box("V1", 0, 0, 100, 100, R"({"type":"RectMask"})",
                                 R"(,"children":[)" + Box("V2", 40, 0, 100, 100, R"({"type":"RectMask"})",
                                                         R"(,"children":[)" + Box("E", 0, 0, 300, 300, kImg) + "]") + "]")),
         Screen(-30, 0), {}},
        {"higher canvas sorting order is on top, wherever it lies",
         CanvasJson("High", R"(,"sortingOrder":5)", Box("H", 0, 0, 100, 100, kImg)) + "," +
             CanvasJson("Low", R"(,"sortingOrder":0)", Box("L", 0, 0, 100, 100, kImg)),
         centre, {"H", "L"}},
        {"equal sorting order: the later canvas is on top",
         CanvasJson("One", "", Box("X", 0, 0, 100, 100, kImg)) + "," + CanvasJson("Two", "", Box("Y", 0, 0, 100, 100, kImg)),
         centre, {"Y", "X"}},
        {"a nested canvas that overrides sorting sorts on its own",
         CanvasJson("Root", "", R"({"name":"Sub","components":[{"type":"Canvas","overrideSorting":true,"sortingOrder":10}],"children":[)" +
                                    Box("X", 0, 0, 100, 100, kImg) + "]}," + Box("Y", 0, 0, 100, 100, kImg)),
         centre, {"X", "Y"}},
        {"a nested canvas without override keeps hierarchy order",
         CanvasJson("Root", "", R"({"name":"Sub","components":[{"type":"Canvas","sortingOrder":10}],"children":[)" +
                                    Box("X", 0, 0, 100, 100, kImg) + "]}," + Box("Y", 0, 0, 100, 100, kImg)),
         centre, {"Y", "X"}},
        {"a disabled canvas catches nothing",
         R"({"name":"C","components":[{"type":"Canvas","enabled":false}],"children":[)" + Box("A", 0, 0, 100, 100, kImg) + "]}",
         centre, {}},
        {"texts catch only when asked",
         CanvasJson("C", "", Box("Plain", 0, 0, 100, 100, R"({"type":"Text","text":"x"})") + "," +
                                 Box("Catching", 0, 0, 100, 100, R"({"type":"RichText","text":"y","raycastTarget":true})")),
         centre, {"Catching"}},
        {"elements under no canvas are not UI", Box("Loose", 0, 0, 100000, 100000, kImg), centre, {}},
        {"the rectangle's edge bounds the hit", CanvasJson("C", "", Box("A", 0, 0, 100, 100, kImg)), Screen(51, 0), {}},
        {"a turned element is hit inside its turned rectangle",
         CanvasJson("C", "", R"({"name":"T","transform":{"size":[200,20],"euler":[0,0,90]},"components":[{"type":"Image"}]})"),
         Screen(0, 90), {"T"}},
    };
    // The turned element is 200 by 20 before its quarter turn and reaches 100 units up after it.
    // The point 90 units above the centre is therefore a hit, while an unturned test would stop at
    // 10.
    for (const auto& c : cases) {
        LoadObjects(c.objects);
        // The vectors are compared in order. The two nested canvas cases differ just in
        // overrideSorting: the order of 10 lifts X above Y with it and is ignored without it.
        EXPECT_EQ(HitNames(c.point), c.expected) << c.what;
    }
}

// No frame runs between a change and the next lookup, so the hit test has to read the sorting
// order and raycastTarget as they are now. A cached order would fail here.
TEST_F(HitTest, SortingOrderChangesAtRunTime) {
    LoadObjects(CanvasJson("Up", R"(,"sortingOrder":50)", Box("Counter", 0, 0, 100, 100, kImg)) + "," +
                CanvasJson("Popup", R"(,"sortingOrder":80)", Box("Dimmer", 0, 0, 720, 1280, kImg)));
    EXPECT_EQ(HitNames(Screen(0, 0)), (std::vector<std::string>{"Dimmer", "Counter"}));
    // 110 passes the popup's 80, which brings the element above the full-screen dimmer without
    // touching the hierarchy.
    Obj("Up").GetComponent<Canvas>()->sortingOrder = 110;
    EXPECT_EQ(HitNames(Screen(0, 0)), (std::vector<std::string>{"Counter", "Dimmer"}));
    Obj("Dimmer").GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitNames(Screen(0, 0)), (std::vector<std::string>{"Counter"}));
}

// High comes first in the scene but has the greater sorting order, so H is drawn last. Within Low,
// hierarchy order decides. View has a mask and no graphic of its own, so it adds no item to the
// list and shows up just as the clip of L2.
TEST_F(HitTest, DrawListFollowsTheSameOrderBottomFirst) {
    LoadObjects(CanvasJson("High", R"(,"sortingOrder":5)", Box("H", 0, 0, 100, 100, kImg)) + "," +
                CanvasJson("Low", "", Box("L1", 0, 0, 100, 100, kImg) + "," +
                                          Box("View", 0, 0, 50, 50, R"({"type":"RectMask"})",
                                              R"(,"children":[)" + Box("L2", 0, 0, 100, 100, R"({"type":"Text"})") + "]")));
    std::vector<std::string> names;
    const auto items = ui().BuildDrawList(*eng);
    for (const auto& item : items) names.push_back(item.graphic->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L2", "H"}));
    ASSERT_TRUE(items[1].clipped);
    // The clip is the viewport's rectangle, not that of the 100 by 100 text inside it. It starts
    // at its lowest x and y: 360 - 25 = 335 and 640 - 25 = 615.
    EXPECT_EQ(items[1].clipRect, (Rect{335, 615, 50, 50}));
    EXPECT_FALSE(items[0].clipped);
    // Element-local to screen: the centre of L1 is the centre of the screen.
    EXPECT_EQ(items[0].toScreen.Apply({0, 0, 0}).xy(), Screen(0, 0));
}

TEST_F(HitTest, ScreenAndCanvasConversionsFollowTheCameraAndScreenSize) {
    LoadObjects(CanvasJson("C", "", Box("A", 100, -200, 10, 10, kImg)));
    Canvas& canvas = *Obj("C").GetComponent<Canvas>();
    struct Case {
        int width, height;
        // 0 keeps the reference width of 720 and 1 keeps the reference height of 1280. For a 720
        // by 1440 screen, 0 gives a scale of 1 and a canvas of 720 by 1440; 1 gives a scale of
        // 1440 / 1280 = 1.125 and a canvas width of 720 / 1.125 = 640.
        float match;
        Vec2 canvasSize;
    } cases[] = {{720, 1280, 0.5f, {720, 1280}}, {1440, 2560, 0.5f, {720, 1280}}, {360, 640, 0, {720, 1280}},
                 {720, 1440, 0, {720, 1440}}, {720, 1440, 1, {640, 1280}}};
    for (const auto& c : cases) {
        eng->settings().screenWidth = c.width;
        eng->settings().screenHeight = c.height;
        canvas.matchWidthOrHeight = c.match;
        // The screen size and match value were changed without running a frame, so the layout is
        // brought up to date before the size is read.
        canvas.UpdateLayout();
        const Vec2 size = canvas.canvasSize();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01) << c.width << "x" << c.height;
        // The canvas fills the camera's view: its top-right corner is the view's corner.
        const float halfH = 5, halfW = 5.0f * c.width / c.height;
        // Half the canvas size is a corner in canvas units, and the canvas transform scales it to
        // world units. This ties the computed size to the transform: a right size with a wrong
        // scale would still miss the corner.
        const Vec3 corner = Obj("C").transform().TransformPoint({size.x / 2, size.y / 2, 0});
        EXPECT_NEAR(corner.x, halfW, 1e-4) << c.width;
        EXPECT_NEAR(corner.y, halfH, 1e-4) << c.width;
        // (100, -200) is the centre of A. The round trip alone would accept two conversions that
        // are wrong in the same way, so the hit test below checks the screen point independently.
        const Vec2 screen = canvas.CanvasToScreen({100, -200});
        const Vec2 back = canvas.ScreenToCanvas(screen);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, -200, 1e-3);
        EXPECT_EQ(HitNames(screen), std::vector<std::string>{"A"}) << c.width << "x" << c.height;
    }
}

TEST_F(HitTest, WithoutACameraTheCanvasMapsOntoScreenPixels) {
    // The scene is written out in full because it must hold the canvas and nothing else; no camera
    // object is listed in it.
    Write("Scenes/bare.json", "{\"objects\":[" + CanvasJson("C", "", Box("A", -300, 600, 20, 20, kImg)) + "]}");
    eng->LoadSceneNow("bare");
    // A's centre is at 360 - 300 = 60 and 640 + 600 = 1240, with y growing upwards. It reaches 10
    // pixels each way, so the point 40 pixels lower finds nothing.
    EXPECT_EQ(HitNames({60, 1240}), std::vector<std::string>{"A"});
    EXPECT_TRUE(HitNames({60, 1200}).empty());
}

// The kind decides, not the component name: r2 is a Text whose kind field is set to rich and is
// listed with the RichText. The inactive object is left out of both results.
TEST_F(HitTest, FindTextsByKindOnShownObjects) {
    LoadObjects(CanvasJson("C", "", Box("p1", 0, 0, 1, 1, R"({"type":"Text"})") + "," +
                                        Box("r1", 0, 0, 1, 1, R"({"type":"RichText"})") + "," +
                                        Box("r2", 0, 0, 1, 1, R"({"type":"Text","kind":"rich"})") + "," +
                                        Box("hidden", 0, 0, 1, 1, R"({"type":"Text"})", R"(,"active":false)")));
    // An object made in code and kept across loads must be found too, and is expected after those
    // of the scene. Its Text is given no kind, so it counts as plain.
    GameObject& kept = eng->CreateObject("kept");
    kept.AddComponent<Text>();
    eng->DontDestroyOnLoad(kept);
    auto names = [](const std::vector<Text*>& texts) {
        std::vector<std::string> out;
        for (const Text* t : texts) out.push_back(t->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(FindTexts(*eng, TextKind::Plain)), (std::vector<std::string>{"p1", "kept"}));
    EXPECT_EQ(names(FindTexts(*eng, TextKind::Rich)), (std::vector<std::string>{"r1", "r2"}));
}

}  // namespace
}  // namespace uitest
