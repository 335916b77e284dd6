// Press and release bindings: driven by the hit test and the same touches as the game.

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/UiEventBinding.h"

namespace uitest {
namespace {

// Runs simulated touches through the hit test and checks which script methods a button's press and
// release bindings call. Each test builds a small scene whose button names a method on Receiver or
// on itself, sends pointer events, and reads the public fields those methods change or the log.
// Methods are found through the strings added in BindMethods, so the scene JSON, that table and
// the expected log texts have to agree.
class Counter : public Script {
    ENGINE_SCRIPT(Counter)
public:
    void Pressed() { ++presses; }
    void Released() { ++releases; }
    void Took(GameObject* go) { taken = go; }
    // Points its own object's press somewhere else, then fails.
    void RebindAndFailOnPurpose() {
        // Replaces the stored method name while the call it started is still running. The new name
        // has 29 characters against 22, so a string may also have to move its storage. A caller
        // that reads the name after the throw finds the new one unless it kept a copy.
        gameObject().GetComponent<UiEventBinding>()->BindPress(nullptr, "", "SomeOtherRatherLongMethodName");
        throw std::runtime_error("failed on purpose");
    }
    int presses = 0;
    int releases = 0;
    GameObject* taken = nullptr;
};

// These strings are what scene files and BindPress refer to. Renaming one here still compiles, but
// a binding that uses the old name then fails as an unknown method.
void Counter::BindMethods(MethodTable<Counter>& m) {
    m.Add("Pressed", &Counter::Pressed);
    m.Add("Released", &Counter::Released);
    m.Add("Took", &Counter::Took);
    m.Add("RebindAndFailOnPurpose", &Counter::RebindAndFailOnPurpose);
}
ENGINE_REGISTER_SCRIPT(Counter);

class BindingTest : public UiWorld {
protected:
    // buttonComponents is the inside of a JSON array. more follows the button as a sibling, so it
    // must bring its own leading comma. The label catches touches, has no binding and reaches 20
    // units from the centre: a touch at Screen(0, 0) lands on it first, one at Screen(30, 30) on
    // the button's own image.
    void Build(const std::string& buttonComponents, const std::string& more = "") {
        LoadObjects(R"({"name":"Receiver","components":[{"type":"Counter"}]},)" +
                    CanvasJson("C", "",
                               Box("Button", 0, 0, 100, 100, buttonComponents,
                                   R"(,"children":[)" + Box("Label", 0, 0, 40, 40, R"({"type":"Text","raycastTarget":true})") +
                                       "]") +
                                   more));
        // Each load makes a new Receiver, so its counts start at zero and the pointer has to be
        // fetched again.
        counter = Obj("Receiver").GetComponent<Counter>();
    }
    Counter* counter = nullptr;
};

// Press names the script and release leaves it out, so both ways of finding a method on Receiver
// are covered.
const std::string kBound = R"({"type":"Image"},{"type":"UiEventBinding",
    "press":{"object":"Receiver","script":"Counter","method":"Pressed"},
    "release":{"object":"Receiver","method":"Released"}})";

TEST_F(BindingTest, PressAndReleaseCallTheirMethods) {
    struct Case {
        const char* what;
        std::string button;
        std::string more;
        Vec2 down, up;
        int presses, releases;
    };
    const Vec2 on = Screen(30, 30), off = Screen(300, 500), label = Screen(0, 0);
    // The cover has zero alpha but still catches. It is a sibling of the button, not a child, so
    // passing the touch up from it never reaches the button's binding.
    const std::vector<Case> cases = {
        {"press and release on the button", kBound, "", on, on, 1, 1},
        {"release follows the finger that pressed", kBound, "", on, off, 1, 1},
        {"press elsewhere, release on the button", kBound, "", off, on, 0, 0},
        {"a catching child without a binding passes it up", kBound, "", label, label, 1, 1},
        {"covered by a catching element", kBound, "," + Box("Cover", 0, 0, 200, 200, R"({"type":"Image","color":"00000000"})"), on, on, 0, 0},
        {"a button that does not catch touches", R"({"type":"Image","raycastTarget":false},{"type":"UiEventBinding",
            "press":{"object":"Receiver","method":"Pressed"}})", "", on, on, 0, 0},
        {"a disabled binding", R"({"type":"Image"},{"type":"UiEventBinding","enabled":false,
            "press":{"object":"Receiver","method":"Pressed"}})", "", on, on, 0, 0},
    };
    for (const auto& c : cases) {
        Build(c.button, c.more);
        Down(c.down);
        EXPECT_EQ(counter->presses, c.presses) << c.what;
        // The release must wait for the finger: a binding that fired both calls on the press would
        // fail here, not at the end.
        EXPECT_EQ(counter->releases, 0) << c.what;
        Frame(3);  // held still: nothing more
        Up(c.up);
        Frame();
        EXPECT_EQ(counter->presses, c.presses) << c.what;
        EXPECT_EQ(counter->releases, c.releases) << c.what;
    }
}

TEST_F(BindingTest, AFingerThatGoesAwayWithoutBeingLiftedStillReleases) {
    struct Case {
        const char* what;
        std::function<void()> goAway;
    };
    const std::vector<Case> cases = {
        {"lifted", [this] { eng->input().PointerUp(0, Screen(30, 30)); }},
        {"canceled by the system", [this] { eng->input().PointerCancel(0); }},
        {"touch input switched off", [this] { eng->input().touchEnabled = false; }},
    };
    for (const auto& c : cases) {
        Build(kBound);
        // Switching touch off would otherwise carry over into a following case, so this keeps the
        // cases independent of their order.
        eng->input().touchEnabled = true;
        Down(Screen(30, 30));
        Frame(2);
        // This acts on the input directly and runs no frame itself; the release has to be called
        // by the single frame that follows.
        c.goAway();
        Frame();
        EXPECT_EQ(counter->presses, 1) << c.what;
        EXPECT_EQ(counter->releases, 1) << c.what;
        Frame(3);  // once only
        EXPECT_EQ(counter->releases, 1) << c.what;
    }
}

TEST_F(BindingTest, MethodsOnTheOwnObjectAndBoundFromCode) {
    Build(R"({"type":"Image"},{"type":"Counter"},{"type":"UiEventBinding","press":"Pressed",
              "release":{"method":"Took","argument":"self"}})");
    // There are two Counters in this scene. The short form of press gives a method name alone and
    // must reach the one on the button, not the one on Receiver.
    Counter& own = *Obj("Button").GetComponent<Counter>();
    Down(Screen(30, 30));
    Up(Screen(30, 30));
    EXPECT_EQ(own.presses, 1);
    EXPECT_EQ(own.taken, &Obj("Button"));

    auto& binding = *Obj("Button").GetComponent<UiEventBinding>();
    // Binding the press to Released makes the new target visible: a press that raises the release
    // count on Receiver can only come from this call.
    binding.BindPress(&Obj("Receiver"), "Counter", "Released");
    Down(Screen(30, 30));
    EXPECT_EQ(counter->releases, 1);
}

TEST_F(BindingTest, ACallThatCannotBeMadeIsLoggedAndPlayGoesOn) {
    // With strict on, an unknown method throws out of the frame, as the last test shows, and the
    // log could not be checked.
    eng->settings().strict = false;
    struct Case {
        const char* what;
        std::string press;
        const char* logged;
    } cases[] = {
        {"unknown method", R"({"object":"Receiver","method":"Nope"})", "Unknown method \"Nope\""},
        {"missing object", R"({"object":"Ghost","method":"Pressed"})", "\"Ghost\" not found"},
        {"no such script on it", R"({"object":"Receiver","script":"Other","method":"Pressed"})", "no script Other"},
    };
    for (const auto& c : cases) {
        Build(std::string(R"({"type":"Image"},{"type":"UiEventBinding","press":)") + c.press + "}");
        // Cleared after the scene is built, so the expected text has to come from the touch and
        // not from loading.
        log.Clear();
        Down(Screen(0, 0));
        Up(Screen(0, 0));
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_EQ(counter->presses, 0) << c.what;
    }
}

// The message must name the method that ran, although the binding already holds another name by
// the time the exception is reported. Strict is left as the fixture sets it, so an exception from
// the script itself is logged and does not escape Down.
TEST_F(BindingTest, ACallThatRebindsItsOwnBindingIsReportedByTheMethodItRan) {
    Build(R"({"type":"Image"},{"type":"Counter"},{"type":"UiEventBinding","press":"RebindAndFailOnPurpose"})");
    log.Clear();
    Down(Screen(0, 0));
    EXPECT_TRUE(log.Contains("RebindAndFailOnPurpose on \"Button\" failed: failed on purpose"));
    EXPECT_EQ(Obj("Button").GetComponent<UiEventBinding>()->press.method, "SomeOtherRatherLongMethodName");
}

TEST_F(BindingTest, StrictRunsFailLoudlyOnAnUnknownMethod) {
    Build(R"({"type":"Image"},{"type":"UiEventBinding","press":{"object":"Receiver","method":"Nope"}})");
    // Queues the press without running a frame, so the exception is pinned to the Frame call
    // below.
    eng->input().PointerDown(0, Screen(0, 0));
    EXPECT_THROW(Frame(), UnknownMethodError);
}

}  // namespace
}  // namespace uitest
