// A plain scroll view (the language list): drags move the content within its range.

#include "UiTestSupport.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

// Build loads a window with ten rows and sets view; Drag then plays a one-finger gesture on it.
// Build must come first, as view is null until then.
class ScrollViewTest : public UiWorld {
protected:
    // A 300x400 window centred on the screen; the content is anchored at its top-left.
    void Build(const std::string& fields, float contentW, float contentH) {
        // Ten rows of height 52 stacked down from the content's top, 520 in all, whatever contentH
        // is.
        std::string rows;
        for (int i = 0; i < 10; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "buttonLang%02d", i + 1);
            rows += std::string(i ? "," : "") + R"({"name":")" + name +
                    R"(","transform":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"size":[0,52],"anchoredPosition":[0,)" +
                    std::to_string(-52 * i) + R"(]},"components":[{"type":"Image","color":"00000000"}]})";
        }
        // The fields are spliced in right after the ScrollView's type, so a non-empty string must
        // begin with a comma.
        LoadObjects(CanvasJson(
            "C", "",
            Box("Lang", 0, 0, 300, 400, R"({"type":"Image","color":"00000000"},{"type":"RectMask"},{"type":"ScrollView")" + fields + "}",
                R"(,"children":[{"name":"Content","transform":{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"anchoredPosition":[0,0],"size":[)" +
                    std::to_string(contentW) + "," + std::to_string(contentH) + R"(]},"children":[)" + rows + "]}]")));
        // Belongs to the scene just loaded; each Build replaces it.
        view = Obj("Lang").GetComponent<ScrollView>();
    }
    // Each event takes one frame, so the view sees every step as a separate move.
    void Drag(Vec2 from, Vec2 step, int steps) {
        Down(from);
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) Move(p = p + step);
        Up(p);
    }
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, DragsMoveTheContentWithinItsRange) {
    struct Case {
        const char* what;
        std::string fields;
        Vec2 contentSize;
        Vec2 step;
        int steps;
        Vec2 offset;
    };
    // The first move only gets the drag going and the content follows the rest: 4 moves of 20
    // scroll 60, not 80. Offsets stop at content minus window, 520 - 400 = 120. With a threshold
    // of 100 the 80 travelled never start a drag.
    const std::vector<Case> cases = {
        {"vertical drag", R"(,"inertia":false)", {300, 520}, {0, 20}, 4, {0, 60}},
        {"vertical drag past the end", R"(,"inertia":false)", {300, 520}, {0, 40}, 8, {0, 120}},
        {"content shorter than the window stays at the top", R"(,"inertia":false)", {300, 300}, {0, 40}, 8, {0, 0}},
        {"horizontal drag", R"(,"inertia":false,"horizontal":true,"vertical":false)", {600, 400}, {-20, 0}, 6, {100, 0}},
        {"horizontal drag past the start", R"(,"inertia":false,"horizontal":true,"vertical":false)", {600, 400}, {20, 0}, 6, {0, 0}},
        {"a larger threshold keeps a short drag a tap", R"(,"inertia":false,"dragThreshold":100)", {300, 520}, {0, 20}, 4, {0, 0}},
    };
    for (const auto& c : cases) {
        Build(c.fields, c.contentSize.x, c.contentSize.y);
        // Starts inside the window, at screen y 540; the 320 long drags end at 860, beyond its top
        // edge at 840.
        Drag(Screen(0, -100), c.step, c.steps);
        const Vec2 got = view->ScrollOffset();
        EXPECT_NEAR(got.x, c.offset.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.offset.y, 1e-3) << c.what;
    }
}

TEST_F(ScrollViewTest, ContentPlacedByAScriptShowsTheRowsItBringsIntoView) {
    Build(R"(,"inertia":false)", 300, 520);
    EXPECT_EQ(view->MaxScrollOffset(), (Vec2{0, 120}));
    // Just below the window's top edge.
    const Vec2 top = Screen(0, 195);
    EXPECT_EQ(HitNames(top).front(), "buttonLang01");
    Obj("Content").transform().SetAnchoredPosition({0, 120});
    EXPECT_FLOAT_EQ(view->ScrollOffset().y, 120);
    // The point lies 5 below the window's top, so 125 down the content: the third row covers 104
    // to 156.
    EXPECT_EQ(HitNames(top).front(), "buttonLang03");
    // The last row is now fully in view, and the first is clipped away.
    EXPECT_EQ(HitNames(Screen(0, -195)).front(), "buttonLang10");
    // Offsets outside 0 to 120 are clamped at either end.
    view->SetScrollOffset({0, 500});
    EXPECT_FLOAT_EQ(view->ScrollOffset().y, 120);
    view->SetScrollOffset({0, -3});
    EXPECT_FLOAT_EQ(view->ScrollOffset().y, 0);
}

}  // namespace
}  // namespace uitest
