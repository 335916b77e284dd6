// Touch polling and the input gate: what reaches the three touch operations of the routing
// manager, played with one or two fingers on a fixture scene.

#include <functional>
#include <string>
#include <vector>

#include "../ServicesTestSupport.h"
#include "Scripts/Managers/CanvasInputManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "engine/core/GameObject.h"

namespace services_test {
namespace {

using TouchCall = InputSwitchManager::TouchCall;

// Gives the text the expected lists are written in, such as "Down A"; the space after the word is
// part of it.
std::string Describe(TouchCall call, const engine::GameObject& go) {
    const char* what = call == TouchCall::Down ? "Down " : call == TouchCall::Pressing ? "Pressing " : "Up ";
    return what + go.name();
}

const std::string kImage = R"({"type":"Image"})";

// The manager's hook fills three lists, which the tests compare after playing touches through the
// poller. A and B lie left and right of an empty middle, Top covers Under at the same spot on a
// higher canvas, and the area around (0, -300) is empty.
class TouchPollingTest : public ServicesWorld {
protected:
    void SetUp() override {
        WithGameOverlay();
        // "Front" sorts above "Back" although it comes first; "Glass" lies over "A" catching nothing.
        const std::string front = CanvasJson("Front", 5, Box("Top", 0, 300, 100, 100, kImage));
        const std::string back = CanvasJson(
            "Back", 0,
            Box("A", -200, 0, 100, 100, kImage) + "," + Box("B", 200, 0, 100, 100, kImage) + "," +
                Box("Under", 0, 300, 100, 100, kImage) + "," +
                Box("Glass", -200, 0, 150, 150, R"({"type":"Image","raycastTarget":false})"));
        Scene("menu", front + "," + back + R"(,{"name":"Poller","components":[{"type":"CanvasInputManager"}]})");
        Scene("game", "");
        Start();
        platform->StartScene("menu");
        Record(InputSwitchManager::Instance());
    }

    // Every call of the three touch operations, and those that passed the gate.
    void Record(InputSwitchManager& manager) {
        // A call that passes the gate reaches the hook twice, first with routed false and then
        // with true. It therefore appears once in calls and once in routedCalls, but leaves two
        // entries in positions. A call stopped at the gate would appear in calls alone.
        manager.touchHook = [this](TouchCall call, engine::GameObject& go, engine::Vec2 pos, bool routed) {
            (routed ? routedCalls : calls).push_back(Describe(call, go));
            positions.push_back(pos);
        };
    }
    // The lists are emptied together, since places in positions are worked out from the calls
    // recorded beside them.
    void Clear() {
        calls.clear();
        routedCalls.clear();
        positions.clear();
    }
    engine::Input& input() { return eng().input(); }
    engine::Vec2 At(const char* name) { return driver().ScreenPointOf(name); }

    std::vector<std::string> calls;
    std::vector<std::string> routedCalls;
    std::vector<engine::Vec2> positions;
};

// The element is looked up afresh in each phase, so a touch is not bound to the one it went down
// on. A phase over empty space makes no call, and neither does a finger that rests without moving.
TEST_F(TouchPollingTest, EachPhaseOfTheFirstTouchNamesTheTopMostElementUnderIt) {
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"press and release on A", [&] { driver().Tap("A"); }, {"Down A", "Up A"}},
        {"press on A, swipe over B, release on B",
         [&] {
             driver().Press("A");
             // Each step lands one unit further on, so the finger really moves each time and gives
             // three Pressing calls; a repeat of the same point would count as holding still.
             for (int i = 0; i < 3; ++i) driver().MoveTo(At("B") + engine::Vec2{static_cast<float>(i), 0});
             driver().Release();
         },
         {"Down A", "Pressing B", "Pressing B", "Pressing B", "Up B"}},
        {"a drag over empty space between the two",
         [&] {
             driver().Press("A");
             // Of the four phases, the press on A and the move over B are named; this move and the
             // release below fall on empty space and stay silent.
             driver().MoveTo(Screen(0, 0));
             driver().MoveTo(At("B"));
             driver().ReleaseAt(Screen(0, -300));
         },
         {"Down A", "Pressing B"}},
        {"press and release on empty space", [&] { driver().TapAt(Screen(0, -300)); }, {}},
        {"held still for 10 frames",
         [&] {
             driver().Press("B");
             // Ten frames without movement add nothing between the down and the up.
             Frames(10);
             driver().Release();
         },
         {"Down B", "Up B"}},
        {"a second finger while the first rests on A",
         [&] {
             driver().Press("A");
             // The second finger goes down, moves and lifts over B without a single call, as the
             // first touch is the one followed.
             input().PointerDown(1, At("B"));
             Frames(1);
             input().PointerMove(1, At("B") + engine::Vec2{3, 0});
             Frames(1);
             input().PointerUp(1, At("B"));
             Frames(1);
             driver().Release();
         },
         {"Down A", "Up A"}},
        {"a second finger while the first rests on empty space",
         [&] {
             // A first finger on empty space still counts as the first touch, so the second one
             // over B is not taken in its place.
             driver().PressAt(Screen(0, -300));
             input().PointerDown(1, At("B"));
             Frames(1);
             input().PointerUp(1, At("B"));
             Frames(1);
             driver().Release();
         },
         {}},
        {"a touch the system cancels",
         [&] {
             input().PointerDown(engine::ScenarioDriver::kFinger, At("A"));
             Frames(1);
             // A canceled touch ends without an Up. The tap on B afterwards shows that the poller
             // starts cleanly with the next touch.
             input().PointerCancel(engine::ScenarioDriver::kFinger);
             Frames(2);
             driver().Tap("B");
         },
         {"Down A", "Down B", "Up B"}},
        {"overlapping elements: the higher canvas order wins", [&] { driver().TapAt(At("Top")); }, {"Down Top", "Up Top"}},
        {"an element that catches no touches lets the one beneath have it", [&] { driver().TapAt(At("Glass")); },
         {"Down A", "Up A"}},
    };
    // Each case lifts or cancels its fingers before it ends, so the next one begins with no touch
    // down.
    for (const auto& c : cases) {
        Clear();
        c.play();
        EXPECT_EQ(calls, c.expected) << c.what;
        // The gate is open: every call reaches the routing table.
        EXPECT_EQ(routedCalls, c.expected) << c.what;
    }
}

TEST_F(TouchPollingTest, CallsCarryTheTouchsScreenPosition) {
    // The offsets keep both points inside their 100 by 100 elements but away from the points At
    // gives, so a call that reported the element's position instead of the finger's would fail.
    const engine::Vec2 down = At("A") + engine::Vec2{10, -5}, up = At("B") + engine::Vec2{-7, 12};
    driver().PressAt(down);
    driver().ReleaseAt(up);
    // Moving to B and lifting there in one go gives no Pressing, which leaves just two calls.
    // Their positions sit at 0 and 1 for the down, 2 and 3 for the up.
    ASSERT_EQ(calls, (std::vector<std::string>{"Down A", "Up B"}));
    EXPECT_EQ(positions.at(0), down);
    EXPECT_EQ(positions.at(2), up);  // each call is seen twice: called, then routed
}

TEST_F(TouchPollingTest, TheSceneChangeOverlayNeverTakesATouch) {
    ScenesManager& scenes = ScenesManager::Instance();
    // Without a live overlay the taps below would pass and prove nothing.
    ASSERT_TRUE(scenes.flash.alive());
    // Even while the overlay covers the screen in full colour.
    scenes.UpdateFlashColor({0, 0, 0, 1});
    for (const char* name : {"A", "B", "Top"}) {
        Clear();
        driver().Tap(name);
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("Down ") + name, std::string("Up ") + name}));
        // Asks the hit test directly as well: the element itself must be in front, with no overlay
        // before it.
        EXPECT_EQ(driver().HitsAt(At(name)).front(), name);
    }
}

// Loading a scene that holds a poller switches both settings on, whichever of them was off before.
// The last row shows that it is the poller that does it: "game" has none and leaves both off.
TEST_F(TouchPollingTest, LoadingASceneWithAPollerTurnsTouchInputAndItsSimulationOn) {
    struct Case {
        const char* scene;
        bool touch, simulation;
        bool expectTouch, expectSimulation;
    } cases[] = {
        {"menu", false, true, true, true},
        {"menu", true, false, true, true},
        {"menu", false, false, true, true},
        {"game", false, false, false, false},  // no poller there
    };
    for (const auto& c : cases) {
        // Goes through the scene without a poller first, so the settings written next stay as they
        // are until the scene under test loads.
        platform->StartScene("game");
        input().touchEnabled = c.touch;
        input().simulateTouchWithMouse = c.simulation;
        platform->StartScene(c.scene);
        EXPECT_EQ(input().touchEnabled, c.expectTouch) << c.scene;
        EXPECT_EQ(input().simulateTouchWithMouse, c.expectSimulation) << c.scene;
    }
    // And the poller works on the scene that turned it on.
    platform->StartScene("menu");
    Clear();
    driver().Tap("B");
    EXPECT_EQ(calls, (std::vector<std::string>{"Down B", "Up B"}));
}

}  // namespace
}  // namespace services_test
