// SDL events as the engine sees them: the mouse as one finger, touches, keys, window
// events, and the letterboxed picture's coordinates.

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// Feeds hand-made SDL events to the event translator of an offscreen game and checks what the
// engine reports: touches, keys, pause calls and scrolling. The fixture starts a new game for each
// test, and its Frame steps the engine once and returns that frame's touches. Events handled
// between two Frame calls show up together in the next one, so where those calls stand decides the
// phases a test sees. The letterbox tests need no game and call SdlWindow's static functions
// directly. PauseProbe is a script that records the pause calls it receives.
class PauseProbe : public Script {
    ENGINE_SCRIPT(PauseProbe)
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    // Keeps the whole history rather than the latest state, so a repeated pause shows up as an
    // extra entry.
    std::vector<bool> calls;
};
void PauseProbe::BindMethods(MethodTable<PauseProbe>&) {}

// SDL_Event is a union, so only the member that belongs to the type may be filled in. For motion
// the button argument is ignored. Positions are window coordinates, with y growing downward.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        // Motion events say that the left button is held, even in the hovering test; there it is
        // the absence of a button-down event that must keep the touch list empty.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the upper left, unlike the
// pixels of mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL marks the key-downs it sends while a key stays pressed with a non-zero repeat.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Window events share one type; what happened is in the event field.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { game_ = std::make_unique<sdltest::OffscreenGame>(assets_.path()); }
    Engine& engine() { return *game_->engine; }
    SdlEventTranslator& events() { return game_->app->events(); }
    // Returns the engine's own list, which the next step changes. Tests that look at it more than
    // once take a copy with auto.
    const std::vector<Touch>& Frame() {
        engine().StepSeconds(1.0 / 60);
        return engine().input().touches();
    }

    // Declared before game_ and therefore destroyed after it, so the folder outlasts the game that
    // was started on it.
    sdltest::TempDir assets_{"velmora-input"};
    std::unique_ptr<sdltest::OffscreenGame> game_;
};

TEST_F(InputTest, MouseIsOneFingerInScreenPixelsFromTheLowerLeft) {
    events().Handle(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is not a touch
    EXPECT_TRUE(Frame().empty());

    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, SdlEventTranslator::kMouseFinger);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    // The engine counts y from the bottom: 200 from the top of a 1280 high picture is 1080.
    EXPECT_EQ(touches[0].position, (Vec2{100, 1280 - 200}));

    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    // Nothing was sent since the last frame, yet the finger is still down, so it is reported as
    // not moving.
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);

    events().Handle(Mouse(SDL_MOUSEMOTION, 150, 260));
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].position, (Vec2{150, 1280 - 260}));

    // Other buttons, and mouse events SDL makes up from touches, are not the finger.
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 260, SDL_BUTTON_RIGHT));
    // SDL_TOUCH_MOUSEID marks mouse events that SDL derives from a touch. Taking them as well
    // would count one finger twice.
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 260, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Frame().at(0).phase, TouchPhase::Stationary);

    events().Handle(Mouse(SDL_MOUSEBUTTONUP, 160, 270));
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, (Vec2{160, 1280 - 270}));
    // An ended touch is reported for one frame and then gone.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, WithoutTouchSimulationTheMouseIsNoFinger) {
    game_->engine->input().simulateTouchWithMouse = false;
    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    events().Handle(Mouse(SDL_MOUSEMOTION, 150, 260));
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 260));
    EXPECT_TRUE(Frame().empty());
    // Real fingers do not depend on the setting.
    events().Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    EXPECT_EQ(Frame().size(), 1u);

    game_->engine->input().simulateTouchWithMouse = true;
    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // Two touches: the finger from before, which was never lifted, and now the mouse.
    EXPECT_EQ(Frame().size(), 2u);
}

TEST_F(InputTest, TouchFingersGetSmallIdsOfTheirOwn) {
    events().Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    events().Handle(Finger(SDL_FINGERDOWN, 9002, 0.25f, 0.75f));
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 1);
    // 0.5 of 720 is 360, and 0.25 from the top leaves 0.75 of 1280, which is 960.
    EXPECT_EQ(touches[0].position, (Vec2{360, 960}));
    EXPECT_EQ(touches[1].fingerId, 2);
    EXPECT_EQ(touches[1].position, (Vec2{180, 320}));

    events().Handle(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    events().Handle(Finger(SDL_FINGERMOTION, 9002, 0.5f, 0.5f));
    events().Handle(Finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f));  // never went down
    touches = Frame();
    // Still two: the motion of the unknown finger 4242 starts no touch.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].position, (Vec2{360, 640}));
    // Steps past the frame that reported the first finger as ended, leaving only the second in the
    // list.
    Frame();
    events().Handle(Finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    // The list keeps the order of arrival, not of ids: the finger still down comes first with id
    // 2, and the new one follows with id 1.
    EXPECT_EQ(touches[0].fingerId, 2);
    EXPECT_EQ(touches[1].fingerId, 1);  // the freed id is handed out again
}

TEST_F(InputTest, BackKeyOncePerPressAndDeveloperKeysWhileHeld) {
    // Escape and the back key of mobile systems both become Key::Escape, and a key without a
    // meaning of its own becomes Key::Other.
    const std::pair<SDL_Keycode, Key> keys[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
                                                {SDLK_c, Key::C},           {SDLK_e, Key::E},
                                                {SDLK_l, Key::L},           {SDLK_o, Key::O},
                                                {SDLK_a, Key::Other}};
    for (auto [sdl, key] : keys) EXPECT_EQ(SdlEventTranslator::KeyFor(sdl), key);

    events().Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    events().Handle(KeyEvent(SDL_KEYDOWN, SDLK_c));
    Frame();
    EXPECT_TRUE(engine().input().GetKey(Key::Escape));
    EXPECT_TRUE(engine().input().GetKey(Key::C));
    events().Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true));  // the system's key repeat
    events().Handle(KeyEvent(SDL_KEYDOWN, SDLK_c, true));
    Frame();
    // Escape reads as pressed only in the frame of its press, and the repeat does not renew it, so
    // holding the key goes back once. C stays pressed until it is released.
    EXPECT_FALSE(engine().input().GetKey(Key::Escape));
    EXPECT_TRUE(engine().input().GetKey(Key::C));
    events().Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    events().Handle(KeyEvent(SDL_KEYUP, SDLK_c));
    Frame();
    EXPECT_FALSE(engine().input().GetKey(Key::C));
    events().Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(engine().input().GetKey(Key::Escape));
}

TEST_F(InputTest, MinimiseAndFocusReachScriptsAsPauseAndResume) {
    PauseProbe& probe = engine().CreateObjectWith<PauseProbe>("probe");
    Frame();
    // The app is paused while it is minimised or without focus, and scripts hear only of changes
    // to that combined state. Minimising after the focus is lost adds nothing, and restoring does
    // not resume until the focus returns. Later, with the focus kept, minimising alone pauses and
    // restoring resumes.
    const struct {
        Uint8 event;
        std::vector<bool> calls;  // all calls so far
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {true}},
        {SDL_WINDOWEVENT_MINIMIZED, {true}},  // already paused
        {SDL_WINDOWEVENT_RESTORED, {true}},   // still without focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, {true, false}},
        {SDL_WINDOWEVENT_MINIMIZED, {true, false, true}},
        {SDL_WINDOWEVENT_RESTORED, {true, false, true, false}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {true, false, true, false}},
    };
    for (const auto& step : steps) {
        events().Handle(Window(step.event));
        // No frame is stepped in between, so the scripts must be called while the event is
        // handled.
        EXPECT_EQ(probe.calls, step.calls) << int(step.event);
    }
}

TEST_F(InputTest, PausingLetsGoOfAHeldFinger) {
    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    events().Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    // Canceled rather than Ended, so that the pause is not taken for a deliberate release.
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // the release after the cancel is ignored
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, ResizedWindowKeepsTheAspectLetterboxedAndMapsClicksIntoThePicture) {
    // The size event is handed over by hand in the next line, as these tests feed the translator
    // directly. At 1440x1280 the picture fills the height at 720 wide, and the spare 720 is split
    // into bars of 360.
    SDL_SetWindowSize(game_->app->window().window(), 1440, 1280);
    events().Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    const SDL_Rect& v = game_->app->window().viewport();
    EXPECT_EQ(v.x, 360);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.w, 720);
    EXPECT_EQ(v.h, 1280);
    // The engine is told the size of the picture, not of the window, so its layout never sees the
    // bars.
    EXPECT_EQ(engine().settings().screenWidth, 720);
    EXPECT_EQ(engine().settings().screenHeight, 1280);
    // 370 less the bar of 360 is 10, and 1280 - 20 is 1260.
    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, 360 + 10, 20));
    EXPECT_EQ(Frame().at(0).position, (Vec2{10, 1260}));

    // Now the width is the limit: 360 is half of 720, so the picture is 640 high, and half of the
    // remaining 640 lies above it.
    SDL_SetWindowSize(game_->app->window().window(), 360, 1280);
    events().Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(engine().settings().screenWidth, 360);
    EXPECT_EQ(engine().settings().screenHeight, 640);
    EXPECT_EQ(game_->app->window().viewport().y, 320);
}

TEST_F(InputTest, MouseDragsScrollAListAndATapLeavesItAlone) {
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>().UpdateLayout();
    GameObject& window = sdltest::Place(engine(), &canvas, "list", 200, 400, 300, 400);
    window.AddComponent<Image>().color = Color(0, 0, 0, 0);
    window.AddComponent<RectMask>();
    ScrollView& view = window.AddComponent<ScrollView>();
    // Without inertia the content stops with the finger, so the final offset depends on the drag
    // alone.
    view.inertia = false;
    GameObject& content = engine().CreateObject("Content", &window);
    Transform& t = content.transform();
    t.anchorMin = t.anchorMax = {0, 1};
    t.pivot = {0, 1};
    // The content is 800 high in a list of 400, which leaves 400 to scroll, so a drag of 150 does
    // not reach the end.
    t.sizeDelta = {300, 800};
    t.SetAnchoredPosition({0, 0});
    Frame();

    // Window coordinates: y grows downward, so an upward drag lowers y.
    const int x = 350, y = 1280 - 600;
    // The point is the middle of the list: 200 + 300 / 2 across and 400 + 400 / 2 up.
    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    Frame();
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, x, y));
    Frame();
    EXPECT_EQ(view.ScrollOffset().y, 0);

    events().Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    Frame();
    // Six moves of 25 make 150, each in a frame of its own, so the view sees a gradual drag rather
    // than one jump.
    for (int i = 1; i <= 6; ++i) {
        events().Handle(Mouse(SDL_MOUSEMOTION, x, y - 25 * i));
        Frame();
    }
    events().Handle(Mouse(SDL_MOUSEBUTTONUP, x, y - 150));
    Frame();
    // The offset may trail the finger by less than 50 but must not run ahead of its 150.
    EXPECT_GT(view.ScrollOffset().y, 100);
    EXPECT_LE(view.ScrollOffset().y, 150);
}

// On a high-DPI screen the window's points are several output pixels each; the picture
// is drawn in pixels, so clicks are scaled before they are placed in it.
TEST(LetterboxTest, HighDpiClicksLandOnThePixelsUnderThem) {
    // ww and wh are the window's size in points, ow and oh the output in pixels; x and y are in
    // points from the top. Third row: 190 doubles to 380, less the bar of 360 gives 20, and 10
    // doubles to 20, so y is 1280 - 20 = 1260.
    const struct {
        int ww, wh, ow, oh;
        float x, y;
        Vec2 expected;
    } cases[] = {
        {720, 1280, 720, 1280, 100, 200, {100, 1080}},   // one pixel per point
        {360, 640, 720, 1280, 100, 200, {200, 880}},     // two pixels per point
        {720, 640, 1440, 1280, 190, 10, {20, 1260}},     // two per point, bars left and right
        {480, 640, 720, 960, 240, 320, {270, 480}},      // one and a half per point: the middle
    };
    for (const auto& c : cases) {
        const SDL_Rect viewport = SdlWindow::Letterbox(c.ow, c.oh, 720, 1280);
        EXPECT_EQ(SdlWindow::WindowToScreen(c.x, c.y, c.ww, c.wh, c.ow, c.oh, viewport), c.expected)
            << c.ww << "x" << c.wh << " points on " << c.ow << "x" << c.oh << " pixels";
    }
}

TEST(LetterboxTest, FitsTheReferenceAspectCentred) {
    struct Case {
        int w, h;
        SDL_Rect expected;
    };
    // For 1920x1080 the width is 1080 * 720 / 1280 = 607.5, rounded to 608, and (1920 - 608) / 2 =
    // 656 is the left bar. A 1x1 output still gets a picture of one pixel, while a width of zero
    // gives an empty rectangle.
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},    {1440, 2560, {0, 0, 1440, 2560}}, {1920, 1080, {656, 0, 608, 1080}},
        {720, 1600, {0, 160, 720, 1280}},  {1, 1, {0, 0, 1, 1}},             {0, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = SdlWindow::Letterbox(c.w, c.h, 720, 1280);
        // The fields are compared one by one, so that a failure names the side that is wrong.
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace engine
