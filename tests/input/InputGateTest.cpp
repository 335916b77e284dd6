// The input gate and the routing manager's object: created open, opened and closed without
// nesting, kept with the pending selections across scene loads.

#include <string>
#include <vector>

#include "../ServicesTestSupport.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "engine/core/GameObject.h"

namespace services_test {
namespace {

using TouchCall = InputSwitchManager::TouchCall;

// Each test starts in "menu", which has one touchable element, "A", and a poller that turns
// touches into manager calls. "game" is empty and serves as the place to go when a test needs a
// scene change.
class InputGateTest : public ServicesWorld {
protected:
    void SetUp() override {
        Scene("menu", CanvasJson("Back", 0, Box("A", 0, 0, 100, 100, R"({"type":"Image"})")) +
                          R"(,{"name":"Poller","components":[{"type":"CanvasInputManager"}]})");
        Scene("game", "");
        Start();
        platform->StartScene("menu");
    }
    // Counts the calls that reached the routing table.
    void CountRouted(InputSwitchManager& m) {
        // The hook also reports calls that were not routed, so the flag decides what is counted: a
        // call dropped at the gate adds 0. The hook writes to this fixture's counter, which tests
        // reset before each thing they measure.
        m.touchHook = [this](TouchCall, engine::GameObject&, engine::Vec2, bool routed) { routed_ += routed ? 1 : 0; };
    }
    int routed_ = 0;
};

TEST_F(InputGateTest, TheManagerIsMadeOnceOpenAndKeptAcrossLoads) {
    InputSwitchManager& m = InputSwitchManager::Instance();
    EXPECT_EQ(m.gameObject().name(), "InputSwitchManager");
    EXPECT_TRUE(m._controlAuthorized);
    EXPECT_FALSE(m._levelSelected);
    EXPECT_FALSE(m._langSelected);
    EXPECT_EQ(m._levelIndex, 0);
    EXPECT_EQ(m._idLang, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(&InputSwitchManager::Instance(), &m);

    // The values set here differ from the starting ones checked above, so a manager made anew by
    // the scene load would show up as open, unselected and at language 0.
    m.Unauthorize();
    m._levelSelected = true;
    m._idLang = 4;
    platform->StartScene("game");
    Frames(2);
    EXPECT_EQ(&InputSwitchManager::Instance(), &m);
    EXPECT_FALSE(m._controlAuthorized);
    EXPECT_TRUE(m._levelSelected);
    EXPECT_EQ(m._idLang, 4);
}

// The gate is a plain flag, not a depth count. After two Unauthorize calls a single Authorize
// opens it, where a counter would still be one level closed; the last two steps show the same the
// other way round.
TEST_F(InputGateTest, OpeningAndClosingDoNotNest) {
    InputSwitchManager& m = InputSwitchManager::Instance();
    struct Step {
        void (InputSwitchManager::*call)();
        bool open;
    } steps[] = {
        {&InputSwitchManager::Authorize, true},    {&InputSwitchManager::Unauthorize, false},
        {&InputSwitchManager::Unauthorize, false}, {&InputSwitchManager::Authorize, true},
        {&InputSwitchManager::Authorize, true},    {&InputSwitchManager::Unauthorize, false},
    };
    for (const auto& s : steps) {
        (m.*s.call)();
        EXPECT_EQ(m._controlAuthorized, s.open);
    }
}

// A touch down clears the pending selections whether the gate is open or not, while pressing and
// up leave them alone. The gate decides only whether the call goes on to the routing table.
TEST_F(InputGateTest, AClosedGateDropsTouchesButATouchDownStillEndsPendingSelections) {
    InputSwitchManager& m = InputSwitchManager::Instance();
    CountRouted(m);
    struct Case {
        bool open;
        TouchCall call;
        bool selectionsAfter;  // both pending selections survive the call
        int routed;
    } cases[] = {
        {false, TouchCall::Down, false, 0}, {false, TouchCall::Pressing, true, 0}, {false, TouchCall::Up, true, 0},
        {true, TouchCall::Down, false, 1},  {true, TouchCall::Pressing, true, 1},  {true, TouchCall::Up, true, 1},
    };
    engine::GameObject& a = driver().Require("A");
    for (const auto& c : cases) {
        c.open ? m.Authorize() : m.Unauthorize();
        // Set again for every case, because a Down case leaves both flags false.
        m._levelSelected = m._langSelected = true;
        m._levelIndex = 12;
        // Differs from the {1, 2} passed with the touch, so a call that stored its position here
        // would be caught.
        m._pointerPos = {5, 6};
        routed_ = 0;
        switch (c.call) {
            case TouchCall::Down: m.InputDown(a, {1, 2}); break;
            case TouchCall::Pressing: m.InputPressing(a, {1, 2}); break;
            case TouchCall::Up: m.InputUp(a, {1, 2}); break;
        }
        EXPECT_EQ(m._levelSelected, c.selectionsAfter);
        EXPECT_EQ(m._langSelected, c.selectionsAfter);
        EXPECT_EQ(routed_, c.routed);
        // Nothing else of the selection moves.
        EXPECT_EQ(m._levelIndex, 12);
        EXPECT_EQ(m._pointerPos, (engine::Vec2{5, 6}));
        EXPECT_EQ(m._controlAuthorized, c.open);
    }

    // Played through the poller: a tap while closed clears the selection and routes nothing.
    m.Unauthorize();
    m._levelSelected = true;
    routed_ = 0;
    // The tap sends a down and an up through the poller; it is the down that clears the selection.
    driver().Tap("A");
    EXPECT_FALSE(m._levelSelected);
    EXPECT_EQ(routed_, 0);
}

// Instance() takes over an object already placed in a scene instead of making its own.
TEST_F(InputGateTest, AManagerPlacedInASceneInitialisesOnItsFirstFrameAndIsTheOneFound) {
    Scene("placed", R"({"name":"Placed","components":[{"type":"InputSwitchManager"}]})");
    platform->StartScene("placed");
    // The manager needs this frame before the scene changes: it is on its first frame that it
    // initialises.
    Frames(1);
    platform->StartScene("game");
    engine::GameObject* kept = driver().Find("Placed");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->persistent());
    // Comes before the last check on purpose: had Instance() made a second manager, the search by
    // its usual name would then find it.
    EXPECT_EQ(&InputSwitchManager::Instance().gameObject(), kept);
    EXPECT_EQ(driver().Find("InputSwitchManager"), nullptr);
}

// A name without a route gives null. Tapping such an element with the gate open is still a valid
// call: it logs no error and leaves the gate open.
TEST_F(InputGateTest, NamesOutsideTheRoutingTableDoNothing) {
    for (const char* name : {"A", "", "gameletter(clone)", "Poller"}) EXPECT_EQ(InputSwitchManager::FindRoute(name), nullptr) << name;
    InputSwitchManager& m = InputSwitchManager::Instance();
    driver().Tap("A");
    EXPECT_TRUE(m._controlAuthorized);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace services_test
