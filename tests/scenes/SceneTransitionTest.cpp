// Scene transitions: which requests are taken, the fade seen frame by frame, the input gate over
// the whole transition, the start-up load, and transitions without a scene or an overlay.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ServicesTestSupport.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace services_test {
namespace {

// What the fixture scenes' own script saw when it started.
struct Started {
    std::string scene;
    // Stays empty when the manager has no overlay image, so a missing overlay can be told from a
    // clear one.
    std::optional<engine::Color> overlay;  // the overlay's colour then
    bool gateOpen = false;
    bool animationPlaying = false;
    std::string day1text;         // the label named "day1text", when the scene has one
    // Keeps its default colour when the material cannot be loaded.
    engine::Color gradientTop;    // "_TopColor" of the shared background gradient
};
// Shared by the probe and the tests, because the engine builds the probe itself and a test has no
// pointer to it. The list outlives a single test, so SetUp empties it. Entries stand in the order
// in which the scenes started.
std::vector<Started>& StartLog() {
    static std::vector<Started> log;
    return log;
}
// Counts the probes that woke, one for each build of a scene that carries a probe. It is returned
// by reference so that SetUp can set it to zero; tests compare two readings to count the loads in
// between.
int& Builds() {
    static int builds = 0;
    return builds;
}

// Sits in every fixture scene; with "request" it asks for a transition on its first frame, as
// the start-up scene does ("twice": two requests in that frame).
class SceneProbe : public engine::Script {
    ENGINE_SCRIPT(SceneProbe)
public:
    // Counted here and not in Start, so a scene that is built but has not yet run a frame counts
    // too.
    void Awake() override { ++Builds(); }
    void Start() override {
        ScenesManager& scenes = ScenesManager::Instance();
        Started s;
        s.scene = engine().activeSceneName();
        if (engine::Image* image = scenes.flash.TryGet()) s.overlay = image->color;
        s.gateOpen = InputSwitchManager::Instance()._controlAuthorized;
        s.animationPlaying = scenes.animationPlaying;
        if (engine::GameObject* label = engine().Find("day1text")) s.day1text = label->GetComponent<engine::Text>()->text;
        if (auto gradient = engine().resources().LoadMaterial("Materials/LinearGradient"))
            s.gradientTop = gradient->GetColor("_TopColor");
        // The entry is stored before the probe makes its own request, so it shows the gate and the
        // flag as the scene found them. That is why "logo" can log an open gate although it closes
        // the gate a moment later.
        StartLog().push_back(s);
        // Scenes without the field stop here. "menu" and "game" have none, so the chain of
        // requests ends with the scene that "logo" or "twice" asks for.
        const std::string request = fields().value("request", "");
        if (request.empty()) return;
        scenes.loadScene(request, LoadingMode::Black, 0.3f, false);
        // Differs from the first request in scene, mode and duration, so any part of it that got
        // through would show in the manager's fields.
        if (fields().value("twice", false)) scenes.loadScene("game", LoadingMode::Orange, 0.5f, false);
    }
};
void SceneProbe::BindMethods(engine::MethodTable<SceneProbe>&) {}
// Lets the scene texts below name the probe by its type.
ENGINE_REGISTER_SCRIPT(SceneProbe);

const std::string kProbe = R"({"name":"Probe","components":[{"type":"SceneProbe"}]})";
// The panel covers the 720 by 1280 reference screen. Tests also look it up by name to see that a
// scene is still there.
const std::string kScreen = CanvasJson("Canvas", 110, Box("Panel", 0, 0, 720, 1280, R"({"type":"Image","color":"808080"})"));

class SceneTransitionTest : public ServicesWorld {
protected:
    // The log and the counter are static and would carry over from the test before, so they are
    // reset before any scene is built.
    void SetUp() override {
        StartLog().clear();
        Builds() = 0;
        WithGameOverlay();
        Scene("menu", kScreen + "," + kProbe);
        // The label starts as "?", so a text put in by the load can be told from the fixture's
        // own.
        Scene("game", kScreen + "," + kProbe + "," +
                          CanvasJson("Texts", 0, Box("day1text", 0, 0, 300, 60, R"({"type":"Text","text":"?"})")));
        // "logo" and "twice" hold nothing but a probe, whose request fires on their first frame.
        Scene("logo", R"({"name":"Probe","components":[{"type":"SceneProbe","fields":{"request":"menu"}}]})");
        Scene("twice", R"({"name":"Probe","components":[{"type":"SceneProbe","fields":{"request":"menu","twice":true}}]})");
    }
    // The platform started on `scene` through the scene flow, its start-up fade ended.
    ScenesManager& StartOn(const std::string& scene) {
        // The platform has to run before the manager is asked for. The single frame lets the
        // scene's scripts start, so the probe's entry for this scene is already in the log on
        // return. Each call begins with a fresh manager: the table of requests relies on this when
        // its last row expects colours that are still zero.
        Start();
        ScenesManager& scenes = ScenesManager::Instance();
        scenes.LoadImmediateScene(scene);
        Frames(1);
        return scenes;
    }
    engine::Color Overlay() { return driver().ColorOf("ImageScenesChanges"); }
    bool GateOpen() { return InputSwitchManager::Instance()._controlAuthorized; }
    // Steps until the transition has ended; false when it does not within two seconds.
    bool Finish(ScenesManager& s) {
        // At 60 frames a second the longest transition here, 0.5 s each way, takes 60 frames, half
        // of this limit.
        return driver().StepUntil([&] { return !s.animationPlaying; }, 120);
    }
};

// The scene is started past the scene flow, so the fields read at the end still hold their initial
// values.
TEST_F(SceneTransitionTest, TheManagerCarriesAClearOverlayAboveEverySceneThatTakesNoTouch) {
    Start();
    platform->StartScene("menu");
    ScenesManager& scenes = ScenesManager::Instance();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(&ScenesManager::Instance(), &scenes);
    engine::GameObject& self = scenes.gameObject();
    EXPECT_EQ(self.name(), "SceneManager");
    EXPECT_TRUE(self.persistent());
    EXPECT_EQ(scenes.parentObject.get(), &self);
    ASSERT_EQ(self.childCount(), 1u);  // one overlay, however often it was asked for
    engine::GameObject& overlay = self.GetChild(0);
    EXPECT_EQ(overlay.name(), "CanvasScenesChanges(Clone)");
    EXPECT_EQ(overlay.GetComponent<engine::Canvas>()->sortingOrder, 1000);
    ASSERT_TRUE(scenes.flash.alive());
    EXPECT_EQ(&scenes.flash->gameObject(), driver().Find("ImageScenesChanges"));
    // The image covers the whole screen even while it is clear, so as a touch target it would take
    // the touches meant for the scene below.
    EXPECT_FALSE(scenes.flash->raycastTarget);
    EXPECT_EQ(Overlay().a, 0.0f);
    // Drawn last, over the whole screen.
    const auto drawn = engine::UiSystem::Of(eng()).BuildDrawList(eng());
    // Reading the last element of an empty list is undefined, so the test stops here if nothing
    // was drawn.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().graphic, scenes.flash.get());
    engine::Vec3 corners[4];
    scenes.flash->transform().GetWorldCorners(corners);
    const engine::Canvas& canvas = *overlay.GetComponent<engine::Canvas>();
    // Corners 0 and 2 lie opposite each other, lower left and upper right, so these two points fix
    // the whole rectangle.
    const engine::Vec2 low = canvas.WorldToScreen(corners[0]), high = canvas.WorldToScreen(corners[2]);
    EXPECT_NEAR(low.x, 0, 0.5);
    EXPECT_NEAR(low.y, 0, 0.5);
    EXPECT_NEAR(high.x, 720, 0.5);
    EXPECT_NEAR(high.y, 1280, 0.5);
    // Nothing is told to the scene flow before its first request.
    EXPECT_FALSE(scenes.animationPlaying);
    EXPECT_EQ(scenes.lastTimeAnim, 0.0f);
    EXPECT_EQ(scenes.colorCodeIN, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(scenes.colorCodeOUT, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(scenes.GetSceneName(), "menu");
}

TEST_F(SceneTransitionTest, AManagerPlacedInASceneSetsItselfUpOnItsFirstFrameAndIsTheOneFound) {
    Scene("placed", R"({"name":"Flow","components":[{"type":"ScenesManager"}]})");
    Start();
    platform->StartScene("placed");
    // The placed manager sets itself up during this frame; the checks below would come too early
    // without it.
    Frames(1);
    engine::GameObject& flow = driver().Require("Flow");
    EXPECT_TRUE(flow.persistent());
    ASSERT_NE(flow.FindChild("ImageScenesChanges"), nullptr);
    EXPECT_EQ(&ScenesManager::Instance().gameObject(), &flow);
    EXPECT_EQ(flow.childCount(), 1u);
    // "SceneManager" is the name of the object that Instance() makes by itself, as the first test
    // shows. Its absence means the placed manager was found and no second one was made.
    EXPECT_EQ(driver().Find("SceneManager"), nullptr);
    // It runs the scene flow from there.
    ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.1f, false);
    EXPECT_TRUE(Finish(ScenesManager::Instance()));
    // The scene that held the object has been replaced by now. The same address shows that the
    // object survived the change and was not built again.
    EXPECT_EQ(driver().Find("Flow"), &flow);
    EXPECT_EQ(ScenesManager::Instance().GetSceneName(), "menu");
}

// Each row is one request on a fresh manager. A request for the active scene is dropped unless
// sameLevel is set. An accepted one closes the gate, stores its values and starts one tween within
// the call, before any frame runs.
TEST_F(SceneTransitionTest, RequestsAreTakenOrDroppedByTheActiveSceneAndTheRunningTransition) {
    struct Case {
        const char* active;
        std::string name;
        LoadingMode mode;
        bool sameLevel;
        bool accepted;
        // True is expected after going from "game" to "menu"; reloading "menu" with sameLevel
        // gives false. In rows that are dropped the value merely picks the starting state, which
        // must then stay.
        bool comeBackFromGame;  // after the request (before: the opposite)
        engine::Color colour;
    };
    // Orange and White both fade through white, so the rows for these two modes expect the same
    // colour.
    const engine::Color black{0, 0, 0, 1}, white{1, 1, 1, 1}, none{0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"game", "menu", LoadingMode::Black, false, true, true, black},
        {"menu", "game", LoadingMode::Orange, false, true, false, white},
        {"menu", "game", LoadingMode::White, false, true, false, white},
        {"game", "menu", LoadingMode::Orange, false, true, true, white},
        {"menu", "menu", LoadingMode::Black, false, false, true, none},
        {"game", "game", LoadingMode::Orange, false, false, false, none},
        {"menu", "menu", LoadingMode::Black, true, true, false, black},
        {"game", "game", LoadingMode::Black, true, true, false, black},
        // Not a mode: the colours stay as they were (none yet).
        {"menu", "game", static_cast<LoadingMode>(7), false, true, false, none},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.active) + " -> " + c.name;
        ScenesManager& s = StartOn(c.active);
        TheTransporter& t = TheTransporter::Instance();
        // Starting from the opposite value makes both outcomes visible. For "game" to "menu" the
        // flag starts false and must turn true; for the dropped "menu" to "menu" it starts false
        // and must stay false.
        t.comeBackFromGame = !c.comeBackFromGame;
        s.loadScene(c.name, c.mode, 0.5f, c.sameLevel);
        EXPECT_EQ(s.animationPlaying, c.accepted) << what;
        EXPECT_EQ(GateOpen(), !c.accepted) << what;
        EXPECT_EQ(t.comeBackFromGame, c.accepted ? c.comeBackFromGame : !c.comeBackFromGame) << what;
        EXPECT_EQ(s.colorCodeIN, c.colour) << what;
        EXPECT_EQ(s.colorCodeOUT, c.colour) << what;
        EXPECT_EQ(s.nameSceneAnim, c.accepted ? c.name : "") << what;
        EXPECT_EQ(s.lastTimeAnim, c.accepted ? 0.5f : 0.0f) << what;
        EXPECT_EQ(s.gameObject().runningTweens(), c.accepted ? 1u : 0u) << what;
        if (!c.accepted) continue;
        // The fade-in ends in the request's colour; the scene asked for is the one shown after.
        Frames(30);
        // Alpha is expected to reach 1 even for the row whose colours are all zero, so the fade
        // drives alpha by itself and takes red, green and blue from the request.
        ExpectColor(Overlay(), {c.colour.r, c.colour.g, c.colour.b, 1}, what + ": faded in");
        EXPECT_EQ(s.GetSceneName(), c.name) << what;
        EXPECT_TRUE(Finish(s)) << what;
        EXPECT_TRUE(GateOpen()) << what;
        ExpectColor(Overlay(), {c.colour.r, c.colour.g, c.colour.b, 0}, what + ": faded out");
    }
}

TEST_F(SceneTransitionTest, RequestsDuringATransitionAreDroppedWithoutATrace) {
    ScenesManager& s = StartOn("game");
    TheTransporter& t = TheTransporter::Instance();
    s.loadScene("menu", LoadingMode::Black, 0.5f, false);
    // The flag is true from here on. A request for "game" that slipped through would turn it
    // false, so it serves as a trace detector in the loop.
    ASSERT_TRUE(t.comeBackFromGame);
    struct Case {
        // Counted from the row before, not from the request. The rows fall on frames 0, 10, 30 and
        // 45 of a transition that loads at frame 30 and ends at frame 60.
        int framesBefore;
        const char* name;
        LoadingMode mode;
        bool sameLevel;
    } cases[] = {
        {0, "logo", LoadingMode::Orange, false},  // the same frame
        {10, "menu", LoadingMode::White, true},   // fading in
        {20, "game", LoadingMode::Orange, true},  // the scene just loaded ("menu" is active)
        {15, "game", static_cast<LoadingMode>(7), false},  // fading out
    };
    // Read after "game" was built and before "menu" is, so the difference at the end counts the
    // loads of this transition alone.
    int loads = Builds();
    for (const auto& c : cases) {
        Frames(c.framesBefore);
        // The duration of 0.1 differs from the running 0.5, so lastTimeAnim would give away a
        // request that was taken.
        s.loadScene(c.name, c.mode, 0.1f, c.sameLevel);
        EXPECT_EQ(s.nameSceneAnim, "menu") << c.name;
        EXPECT_EQ(s.lastTimeAnim, 0.5f) << c.name;
        EXPECT_EQ(s.colorCodeIN, (engine::Color{0, 0, 0, 1})) << c.name;
        EXPECT_TRUE(t.comeBackFromGame) << c.name;
        EXPECT_EQ(s.gameObject().runningTweens(), 1u) << c.name;
    }
    EXPECT_TRUE(Finish(s));
    EXPECT_EQ(s.GetSceneName(), "menu");
    EXPECT_EQ(Builds() - loads, 1);  // "menu" once, nothing else

    // Two requests in one frame from the new scene's first frame: the first is taken.
    platform->StartScene("twice");
    Frames(1);
    EXPECT_EQ(s.nameSceneAnim, "menu");
    EXPECT_EQ(s.colorCodeIN, (engine::Color{0, 0, 0, 1}));
    // Name and colour are the same as in the transition above, so it is the duration that shows a
    // new request was taken: 0.3 from the first one, where the second would have left 0.5.
    EXPECT_EQ(s.lastTimeAnim, 0.3f);
}

TEST_F(SceneTransitionTest, AModeOutsideTheThreeKeepsThePreviousColours) {
    ScenesManager& s = StartOn("menu");
    s.loadScene("game", LoadingMode::Orange, 0.2f, false);
    // The second request would be dropped if the first were still running.
    ASSERT_TRUE(Finish(s));
    s.loadScene("menu", static_cast<LoadingMode>(7), 0.2f, false);
    EXPECT_EQ(s.colorCodeIN, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(s.colorCodeOUT, (engine::Color{1, 1, 1, 1}));
    // 0.2 s is 12 frames, just enough for the fade-in to end.
    Frames(12);
    ExpectColor(Overlay(), {1, 1, 1, 1}, "faded in white again");
}

TEST_F(SceneTransitionTest, AnOrangeTransitionFadesThroughWhiteFrameByFrameBehindAClosedGate) {
    ScenesManager& s = StartOn("menu");
    platform->prefs()->Plain().SetInt("Lang", 7);
    // A red that the menu scheme replaces, so the colour logged by the new scene shows whether the
    // scheme was applied during the load.
    eng().resources().LoadMaterial("Materials/LinearGradient")->SetColor("_TopColor", {1, 0, 0, 1});
    // Removes the entry of "menu", so that entry 0 below belongs to "game".
    StartLog().clear();
    const int builds = Builds();
    s.loadScene("game", LoadingMode::Orange, 0.5f, false);
    struct Check {
        int frame;  // since the request
        const char* scene;
        float alpha;
    };
    // Alpha moves by 1/30 a frame: n/30 up to frame 30, then (60 - n)/30. Frame 45 gives 15/30 =
    // 0.5. At frame 30 the new scene is already active under full alpha.
    const std::vector<Check> checks = {
        {1, "menu", 1.0f / 30}, {15, "menu", 0.5f},       {29, "menu", 29.0f / 30}, {30, "game", 1.0f},
        {31, "game", 29.0f / 30}, {45, "game", 0.5f}, {59, "game", 1.0f / 30}, {60, "game", 0.0f},
    };
    int frame = 0;
    for (const auto& c : checks) {
        // The count runs on from one check to the next, so the steps are 1, 14, 14, 1 and so on.
        // Gate and flag are read before each step, which covers frames 0 to 59; frame 60 is where
        // both must have changed.
        for (; frame < c.frame; ++frame) {
            EXPECT_FALSE(GateOpen()) << "frame " << frame;
            EXPECT_TRUE(s.animationPlaying) << "frame " << frame;
            Frames(1);
        }
        EXPECT_EQ(s.GetSceneName(), c.scene) << "frame " << c.frame;
        ExpectColor(Overlay(), {1, 1, 1, c.alpha}, "frame " + std::to_string(c.frame));
    }
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(s.animationPlaying);
    EXPECT_EQ(Builds() - builds, 1);  // one load of "game"
    // The new scene's first frame ran under the opaque overlay, the gate still closed.
    ASSERT_EQ(StartLog().size(), 1u);
    EXPECT_EQ(StartLog()[0].scene, "game");
    ASSERT_TRUE(StartLog()[0].overlay);
    // Exactly 1, so the scene's scripts started before the fade-out took its first step to 29/30.
    EXPECT_EQ(StartLog()[0].overlay->a, 1.0f);
    EXPECT_FALSE(StartLog()[0].gateOpen);
    EXPECT_TRUE(StartLog()[0].animationPlaying);
    // Its texts were in the saved language and the menu scheme on the materials before that.
    EXPECT_EQ(StartLog()[0].day1text, "Понедельник");
    EXPECT_EQ(StartLog()[0].gradientTop, ColorsManager::HexToColor(GameParameters::menuGradientUp));
}

TEST_F(SceneTransitionTest, TheStartUpLoadEndsItsFadeBeforeTheFirstFrameSoARequestThenRunsGated) {
    Start();
    ScenesManager& s = ScenesManager::Instance();
    // Set by hand so that a change made by the immediate load would show.
    TheTransporter::Instance().comeBackFromGame = true;
    // No frame is run between this call and the checks below, so they see the state that the call
    // itself leaves behind.
    s.LoadImmediateScene("logo");
    // Before any frame of "logo".
    EXPECT_EQ(s.GetSceneName(), "logo");
    ExpectColor(Overlay(), {0, 0, 0, 0}, "overlay clear");
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(s.animationPlaying);
    EXPECT_EQ(s.gameObject().runningTweens(), 0u);
    EXPECT_TRUE(TheTransporter::Instance().comeBackFromGame);
    EXPECT_EQ(s.lastTimeAnim, 0.0f);
    EXPECT_EQ(s.nameSceneAnim, "");

    // Its first frame asks for "menu" (black, 0.3 s): 18 frames in, the load, 18 frames out.
    int closed = 0;
    // The gate is still open on entry, so the second condition lets the first frame run. That
    // frame closes the gate through the probe's request; the loop then leaves by the break once
    // the gate opens again.
    while (!GateOpen() || closed == 0) {
        Frames(1);
        if (GateOpen()) break;
        ++closed;
        EXPECT_TRUE(s.animationPlaying);
        // Ends the test when the gate stays closed, where the loop would otherwise run forever.
        ASSERT_LT(closed, 100);
    }
    // Closed from the request on the first frame to frame 36; frame 19 ends the fade-in and
    // loads "menu", frame 37 ends the fade-out.
    EXPECT_EQ(closed, 36);
    EXPECT_EQ(s.GetSceneName(), "menu");
    ExpectColor(Overlay(), {0, 0, 0, 0}, "after the fade-out");
    ASSERT_EQ(StartLog().size(), 2u);
    EXPECT_TRUE(StartLog()[0].gateOpen);  // "logo" started with the gate open
    ExpectColor(*StartLog()[0].overlay, {0, 0, 0, 0}, "logo's first frame");
    EXPECT_FALSE(StartLog()[1].gateOpen);  // "menu" under the fade
}

TEST_F(SceneTransitionTest, AnUnknownOrDamagedSceneIsRefusedWithOneErrorAndChangesNothing) {
    // The text breaks off in the middle of an object, so the file exists but cannot be parsed.
    Write("Scenes/broken.json", R"({"objects":[{"name":)");
    ScenesManager& s = StartOn("game");
    TheTransporter& t = TheTransporter::Instance();
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const std::vector<Case> cases = {
        {"transition", [&] { s.loadScene("nowhere", LoadingMode::Black, 0.5f, false); }},
        {"transition to the same scene", [&] { s.loadScene("nowhere", LoadingMode::Orange, 0.5f, true); }},
        {"immediate", [&] { s.LoadImmediateScene("nowhere"); }},
    };
    const std::size_t before = Errors();
    for (const auto& c : cases) {
        c.ask();
        // Longer than the 30 frames of a fade-in, so a load that was merely put off would have
        // happened by the checks.
        Frames(40);
        EXPECT_EQ(s.GetSceneName(), "game") << c.what;
        EXPECT_FALSE(s.animationPlaying) << c.what;
        EXPECT_TRUE(GateOpen()) << c.what;
        EXPECT_FALSE(t.comeBackFromGame) << c.what;
        EXPECT_EQ(s.nameSceneAnim, "") << c.what;
        EXPECT_EQ(s.lastTimeAnim, 0.0f) << c.what;
        EXPECT_EQ(s.colorCodeIN, (engine::Color{0, 0, 0, 0})) << c.what;
        EXPECT_EQ(Overlay().a, 0.0f) << c.what;
        EXPECT_NE(driver().Find("Panel"), nullptr) << c.what << ": the scene stays";
    }
    // Three requests for the same unknown name add one error between them.
    EXPECT_EQ(Errors() - before, 1u);
    EXPECT_TRUE(platform->log().Contains("No scene \"nowhere\""));
    // Another unknown name is told too; a damaged scene is told once by the resources.
    s.loadScene("elsewhere", LoadingMode::Black, 0.5f, false);
    EXPECT_EQ(Errors() - before, 2u);
    for (int i = 0; i < 3; ++i) {
        s.loadScene("broken", LoadingMode::Black, 0.5f, false);
        s.LoadImmediateScene("broken");
    }
    // Six more requests, three of each kind, add a single error: one for "nowhere", one for
    // "elsewhere" and one for "broken" make 3.
    EXPECT_EQ(Errors() - before, 3u);
    EXPECT_TRUE(platform->log().Contains("Damaged resource \"broken\""));
    EXPECT_FALSE(s.animationPlaying);
    EXPECT_EQ(s.GetSceneName(), "game");
    EXPECT_NE(driver().Find("Panel"), nullptr);
}

TEST_F(SceneTransitionTest, WithoutTheOverlayTransitionsKeepTheirTimingsWithoutColour) {
    struct Case {
        const char* what;
        std::string overlay;  // template file text; empty: no template
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no template", "", "Missing template resource \"Templates/CanvasScenesChanges\""},
        {"no image of that name", CanvasJson("CanvasScenesChanges", 1000, Box("Other", 0, 0, 10, 10, R"({"type":"Image"})")),
         "no image \"ImageScenesChanges\""},
    };
    for (const auto& c : cases) {
        // Must come before StartOn, which brings up the manager that loads the template. Removing
        // a file that is already gone is no error, so the second case passes here too.
        std::filesystem::remove(assets / "Templates/CanvasScenesChanges.json");
        if (!c.overlay.empty()) Write("Templates/CanvasScenesChanges.json", c.overlay);
        ScenesManager& s = StartOn("menu");
        EXPECT_FALSE(s.flash.alive()) << c.what;
        EXPECT_EQ(Errors(), 1u) << c.what;
        EXPECT_TRUE(platform->log().Contains(c.logged)) << c.what;
        // There and back, so the second round shows that a transition without an overlay leaves
        // the manager able to run another.
        for (int round = 0; round < 2; ++round) {
            const char* next = round == 0 ? "game" : "menu";
            s.loadScene(next, LoadingMode::Orange, 0.5f, false);
            for (int frame = 0; frame < 60; ++frame) {
                EXPECT_FALSE(GateOpen()) << c.what << " frame " << frame;
                // Read before each step, so frames 0 to 29 still show the old scene and frame 30
                // is the first with the new one, the same timing as with an overlay.
                EXPECT_EQ(s.GetSceneName(), frame < 30 ? (round == 0 ? "menu" : "game") : next) << c.what << " frame " << frame;
                Frames(1);
            }
            EXPECT_TRUE(GateOpen()) << c.what;
            EXPECT_FALSE(s.animationPlaying) << c.what;
        }
        EXPECT_EQ(Errors(), 1u) << c.what << ": said once";
        // Ends this case's platform, so the next case starts with its own log and counts its
        // errors from zero.
        platform.reset();
    }
}

}  // namespace
}  // namespace services_test
