// Animations and timers on the frame clock: timing, end values, callbacks and their receivers,
// and what happens when objects die under a running animation.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Drives an Engine by hand, a sixtieth of a second per Step, and checks on which frame an
// animation calls back and what value it leaves. TweenProbe is the receiver: its bound methods
// append to the shared list behind Calls(), stamped with the frame relative to Origin(). NewCase()
// empties that list and moves the origin, so a table row that reads calls must run it before
// starting its animation. Tests then start tweens, run Steps() and compare CallsOf() or FramesOf()
// with expected frames, where seconds times 60 gives the frame count.
const Ticks kFrame = SecondsToTicks(1.0 / 60);

// The receiver is kept by name, not by pointer, so a record stays readable after the object has
// been destroyed.
struct Call {
    std::string object;
    std::string method;
    std::int64_t frame;
    Value value;
};

// The list is static and outlives each probe and each test; the fixture's constructor clears what
// an earlier test left in it.
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// Calls are noted with frames counted from here, so that cases of one table read alike.
std::int64_t& Origin() {
    static std::int64_t origin = 0;
    return origin;
}

// Notes every call it receives, with the frame it came on.
class TweenProbe : public Script {
    // The class body declares no BindMethods of its own: the macro supplies the declaration that
    // the definition below needs.
    ENGINE_SCRIPT(TweenProbe)
public:
    void Update() override {
        if (startTimerInUpdate) {
            // Cleared before the timer starts, so one chain begins however many frames follow.
            startTimerInUpdate = false;
            Tweens::Timer(gameObject(), 0.55f, "Chain");
        }
    }
    // Records the scale at the moment of the call, which shows whether the end value was already
    // in place when the completion came.
    void Done() { Note("Done", transform().localScale); }
    void AnimationEnded() { Note("AnimationEnded", transform().localScale); }
    void Started() { Note("Started", {}); }
    void Tick() { Note("Tick", {}); }
    // Stands in for an update that does nothing, in animations used purely as timers. It still
    // needs a float parameter, because a value animation passes its current value.
    void Wait(float v) { Note("Wait", v); }
    void OnFloat(float v) { Note("OnFloat", v); }
    void OnVec2(Vec2 v) { Note("OnVec2", v); }
    void OnVec3(Vec3 v) { Note("OnVec3", v); }
    void OnColor(Color v) { Note("OnColor", v); }
    // The exception text is part of the log line that the failing-callback test looks for, so the
    // two must change together.
    void Throw(float) { throw std::runtime_error("update failed"); }
    void DestroySelf(float v) {
        // Noted before the destruction, so the fatal call itself is counted: with destroyOnFrame 5
        // the list holds frames 1 to 5.
        Note("DestroySelf", v);
        if (engine().clock().frameCount() == destroyOnFrame) engine().Destroy(&gameObject());
    }
    void Chain() {
        Note("Chain", {});
        // With chainsLeft 3, the first call leaves 2 and starts a timer, the second leaves 1 and
        // starts another, and the third reaches 0 and ends the chain.
        if (--chainsLeft > 0) Tweens::Timer(gameObject(), 0.55f, "Chain");
    }

    bool startTimerInUpdate = false;
    int chainsLeft = 0;
    // Compared with the clock's raw frame count, without Origin() taken off, so it agrees with the
    // noted frames only while the origin is 0. The default of -1 leaves the object alone.
    std::int64_t destroyOnFrame = -1;

private:
    void Note(const char* method, Value v) {
        Calls().push_back({gameObject().name(), method, engine().clock().frameCount() - Origin(), v});
    }
};

// Callbacks are found by the text given here, not by the C++ name, so a new probe method can be
// called from a tween only once it has a line in this table. "Nope" and "PopLettres" must stay out
// of it: the unknown-method test relies on their absence.
void TweenProbe::BindMethods(MethodTable<TweenProbe>& m) {
    m.Add("Done", &TweenProbe::Done);
    m.Add("AnimationEnded", &TweenProbe::AnimationEnded);
    m.Add("Started", &TweenProbe::Started);
    m.Add("Tick", &TweenProbe::Tick);
    m.Add("Wait", &TweenProbe::Wait);
    m.Add("OnFloat", &TweenProbe::OnFloat);
    m.Add("OnVec2", &TweenProbe::OnVec2);
    m.Add("OnVec3", &TweenProbe::OnVec3);
    m.Add("OnColor", &TweenProbe::OnColor);
    m.Add("Throw", &TweenProbe::Throw);
    m.Add("DestroySelf", &TweenProbe::DestroySelf);
    m.Add("Chain", &TweenProbe::Chain);
}
ENGINE_REGISTER_SCRIPT(TweenProbe);

// A script that registers nothing.
class SilentScript : public Script {
    ENGINE_SCRIPT(SilentScript)
};
// An empty table is the point: the script is present on its object but can answer no callback, so
// a lookup has to pass on to the next script.
void SilentScript::BindMethods(MethodTable<SilentScript>&) {}
ENGINE_REGISTER_SCRIPT(SilentScript);

class TweenTest : public ::testing::Test {
protected:
    // In strict mode mistakes throw, so a slip in a test's own arguments or method names fails it
    // at once. Tests of the tolerant mode switch it off themselves.
    TweenTest() {
        engine.settings().strict = true;
        NewCase();
    }
    // The engine and its clock run on across the rows of a table; only the origin moves. If the
    // clock stands at 200 when a row begins, a call on frame 233 is noted as 33.
    void NewCase() {
        Calls().clear();
        Origin() = frame();
    }

    GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    TweenProbe& Probed(const std::string& name) { return Object(name).AddComponent<TweenProbe>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    std::int64_t frame() const { return engine.clock().frameCount(); }
    // An empty object name matches every receiver. The result is a copy of the records, so a
    // reference into it is good only within the same expression unless the vector is kept in a
    // local.
    static std::vector<Call> CallsOf(std::string_view method, std::string_view object = {}) {
        std::vector<Call> out;
        for (const Call& c : Calls())
            if (c.method == method && (object.empty() || c.object == object)) out.push_back(c);
        return out;
    }
    // Comparing the result with a list of one frame checks two things together: that the callback
    // came exactly once, and when.
    static std::vector<std::int64_t> FramesOf(std::string_view method, std::string_view object = {}) {
        std::vector<std::int64_t> frames;
        for (const Call& c : CallsOf(method, object)) frames.push_back(c.frame);
        return frames;
    }

    // The order of these members matters. They are destroyed in reverse, so the engine goes first,
    // while the sink and its scope still exist for anything it logs on the way out.
    MemoryLogSink log;
    ScopedLogSink logScope{log};
    Engine engine{"/nonexistent"};
};

using Frames = std::vector<std::int64_t>;

// The frame must not shift with float error: 0.55f lies slightly above 0.55, so its exact product
// with 60 is just over 33, yet the timer may not slip to frame 34. A true half frame does count:
// 0.675 s is 40.5 frames and fires on 41. Zero or negative time still waits for the next frame.
TEST_F(TweenTest, TimersFireOnceOnTheirExactFrame) {
    const struct {
        const char* what;
        std::function<void(GameObject&)> start;
        std::int64_t fires;  // frames after the one that started it
    } cases[] = {
        {"0.55 s timer (float)", [](GameObject& g) { Tweens::Timer(g, 0.55f, "Done"); }, 33},
        {"0.55 s timer (double)", [](GameObject& g) { Tweens::Timer(g, 0.55, "Done"); }, 33},
        {"move with only time and completion",
         [](GameObject& g) { Tweens::MoveTo(g, {{"time", 0.55f}, {"oncomplete", "Done"}}); }, 33},
        {"value 0 to 0 with an idle update",
         [](GameObject& g) {
             Tweens::ValueTo(g, {{"from", 0}, {"to", 0}, {"time", 0.55f}, {"onupdate", "Wait"}, {"oncomplete", "Done"}});
         },
         33},
        {"0.55 + 0.025 x 5 computed in float (40.5 frames)",
         [](GameObject& g) { Tweens::Timer(g, 0.55f + 0.025f * 5, "Done"); }, 41},
        {"1.2 T after a delay of 4T/3",
         [](GameObject& g) {
             // The delay is 80 frames and the run 72, so completion is due on 152. Neither 4/3 nor
             // 1.2 is exact in float, and their errors must not add up to an extra frame.
             const float T = 1.0f;
             Tweens::ValueTo(g, {{"from", 0}, {"to", 0}, {"delay", 4 * T / 3}, {"time", 1.2f * T},
                                 {"onupdate", "Wait"}, {"oncomplete", "Done"}});
         },
         152},
        {"T/3", [](GameObject& g) { Tweens::Timer(g, 1.0f / 3, "Done"); }, 20},
        {"default time of 1 s", [](GameObject& g) { Tweens::MoveTo(g, {{"oncomplete", "Done"}}); }, 60},
        {"zero time", [](GameObject& g) { Tweens::Timer(g, 0, "Done"); }, 1},
        {"negative time reads as zero", [](GameObject& g) { Tweens::Timer(g, -2.0, "Done"); }, 1},
    };
    for (const auto& c : cases)
        for (int offset : {0, 1, 17}) {
            NewCase();
            TweenProbe& probe = Probed(c.what);
            // The same start is tried after 0, 1 and 17 frames, because only elapsed frames may
            // count, not where the clock stands. After 17 frames, a 33-frame timer is due on 50.
            Steps(offset);
            c.start(probe.gameObject());
            // Longer than the slowest row, 152 frames, so a timer that fired again soon after
            // would also show up in the list.
            Steps(200);
            EXPECT_EQ(FramesOf("Done"), Frames{offset + c.fires}) << c.what << ", started after frame " << offset;
            EXPECT_EQ(probe.gameObject().runningTweens(), 0u) << c.what;
            engine.Destroy(&probe.gameObject());
        }
}

TEST_F(TweenTest, TimersStartedInsideTheFrameCountFromTheNextFrame) {
    TweenProbe& inUpdate = Probed("inUpdate");
    inUpdate.startTimerInUpdate = true;  // during frame 1
    inUpdate.chainsLeft = 3;             // each completion starts the next timer
    Steps(120);
    // The first timer starts during frame 1 and counts 33 frames from there. If the frame it was
    // started in counted as elapsed, the first call would come on 33, and each later link would be
    // early by one frame more.
    EXPECT_EQ(FramesOf("Chain"), (Frames{34, 67, 100}));
}

TEST_F(TweenTest, SpringScaleOvershootsAndEndsExactlyOnItsTarget) {
    const struct {
        Vec3 target;
        float time, delay;
    } cases[] = {
        {{0.73f, 0.73f, 1}, 0.5f, 0.1f},
        {{1, 1, 1}, 0.5f, 0.0f},
        {{0.3f * 1.7f, 0.3f * 1.7f, 1}, 0.8f, 0.25f},
    };
    for (const auto& c : cases) {
        NewCase();
        TweenProbe& tile = Probed("tile");
        tile.transform().localScale = {0, 0, 0};
        Tweens::ScaleTo(tile.gameObject(), {{"scale", c.target}, {"time", c.time}, {"delay", c.delay},
                                            {"easetype", "spring"}, {"oncomplete", "Done"}});
        // Rounded rather than truncated, since a float product just below a whole number would
        // otherwise lose a frame. In the first row, 0.1 s gives 6 and 0.5 s gives 30, so the end
        // is due on frame 36.
        const int delayFrames = static_cast<int>(std::lround(c.delay * 60));
        const int endFrame = delayFrames + static_cast<int>(std::lround(c.time * 60));
        float largest = 0;
        // Runs five frames past the end, so the checks after the loop also show that the scale
        // stays on its target and that the completion does not repeat.
        for (int f = 1; f <= endFrame + 5; ++f) {
            Steps(1);
            const Vec3 s = tile.transform().localScale;
            // The last frame of the delay is left out because the animation already starts on it.
            if (f < delayFrames) {
                EXPECT_EQ(s, Vec3(0, 0, 0)) << "still waiting on frame " << f;
            }
            largest = std::max(largest, s.x);
        }
        EXPECT_GT(largest, c.target.x * 1.1f);
        // Exact equality: the last frame has to leave the target itself, not a value interpolated
        // close to it. The row with 0.3f * 1.7f uses a number that has no short decimal form.
        EXPECT_EQ(tile.transform().localScale, c.target);
        ASSERT_EQ(FramesOf("Done"), Frames{endFrame});
        EXPECT_EQ(std::get<Vec3>(CallsOf("Done")[0].value), c.target) << "completion comes after the exact end value";
        engine.Destroy(&tile.gameObject());
    }
}

TEST_F(TweenTest, PunchShakesAboutTheStartAndEndsExactlyOnIt) {
    const struct {
        const char* what;
        Vec3 start;
        TweenArg amount;
        float time;
        std::optional<const char*> ease;  // named but never used
    } cases[] = {
        {"clue counter", {1, 1, 1}, Vec3{1, 1, 1}, 1.0f, std::nullopt},
        {"reset button", {0.7f, 0.7f, 1}, -0.2f, 0.8f, "easeInSine"},
        {"one axis", {2, 1, 1}, Vec3{0.5f, 0, 0}, 0.3f, "spring"},
    };
    for (const auto& c : cases) {
        NewCase();
        TweenProbe& button = Probed(c.what);
        button.transform().localScale = c.start;
        TweenArgs args{{"amount", c.amount}, {"time", c.time}, {"oncomplete", "AnimationEnded"}};
        if (c.ease) args.EaseType(*c.ease);
        Tweens::PunchScale(button.gameObject(), args);
        const int frames = static_cast<int>(std::lround(c.time * 60));
        // A plain number is stored as a double and applies to all three axes, so -0.2 becomes
        // (-0.2, -0.2, -0.2). Only x is compared below, which works because each row has a nonzero
        // x amount.
        const Vec3 amount = std::holds_alternative<Vec3>(c.amount.storage())
                                ? std::get<Vec3>(c.amount.storage())
                                : Vec3::One() * static_cast<float>(std::get<double>(c.amount.storage()));
        float lowest = c.start.x, highest = c.start.x;
        // Stops one frame short of the end: the final frame has its own check, without a
        // tolerance.
        for (int f = 1; f < frames; ++f) {
            Steps(1);
            const float x = button.transform().localScale.x;
            // The punch curve, whatever ease the call names.
            EXPECT_NEAR(x, c.start.x + amount.x * EvaluateEase(Ease::Punch, f / float(frames)), 1e-5f) << c.what << " frame " << f;
            if (f == 1) {
                // The product is positive when offset and amount share a sign, so one check serves
                // both directions. For the reset button the amount is negative, and the first
                // frame must shrink it.
                EXPECT_GT((x - c.start.x) * amount.x, 0) << c.what << ": the first swing goes the amount's way";
            }
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_LT(lowest, c.start.x) << c.what;
        EXPECT_GT(highest, c.start.x) << c.what;
        Steps(1);
        // A punch has no target of its own; it must give back the very scale it found, or repeated
        // punches would make a button drift in size.
        EXPECT_EQ(button.transform().localScale, c.start) << c.what;
        EXPECT_EQ(FramesOf("AnimationEnded"), Frames{frames}) << c.what;
        EXPECT_EQ(std::get<Vec3>(CallsOf("AnimationEnded")[0].value), c.start) << c.what;
        engine.Destroy(&button.gameObject());
    }
}

TEST_F(TweenTest, PositionPunchEndsWhereItStarted) {
    GameObject& star = Object("star");
    star.transform().localPosition = {3, -4, 0};
    Tweens::PunchPosition(star, {{"amount", Vec3{0, 10, 0}}, {"time", 0.5f}, {"islocal", true}});
    Steps(10);
    EXPECT_NE(star.transform().localPosition, Vec3(3, -4, 0));
    // Completes the 30 frames of the half second; the earlier check at frame 10 proves that the
    // star really left its place in between.
    Steps(20);
    EXPECT_EQ(star.transform().localPosition, Vec3(3, -4, 0));
    EXPECT_EQ(star.runningTweens(), 0u);
}

// Either target shares the fate of the animation: losing the receiver of the updates or of the
// completion ends it just as losing the host does. The last row covers the reverse, where living
// targets must not keep an animation going after its host is gone.
TEST_F(TweenTest, ADestroyedHostOrTargetEndsTheAnimationWithoutCallbacks) {
    const struct {
        const char* what;
        bool updateTarget, completeTarget;
        const char* victim;  // destroyed after frame 10
    } cases[] = {
        {"host", false, false, "host"},
        {"update target", true, false, "updates"},
        {"completion target", false, true, "completions"},
        {"host while its targets live", true, true, "host"},
    };
    for (const auto& c : cases) {
        NewCase();
        TweenProbe& host = Probed("host");
        TweenProbe& updates = Probed("updates");
        TweenProbe& completions = Probed("completions");
        TweenArgs args{{"from", 0.0f}, {"to", 1.0f}, {"time", 0.5f}, {"onupdate", "OnFloat"}, {"oncomplete", "Done"}};
        if (c.updateTarget) args.OnUpdateTarget(updates.gameObject());
        if (c.completeTarget) args.OnCompleteTarget(completions.gameObject());
        Tweens::ValueTo(host.gameObject(), args);
        Steps(10);
        // One update per frame, the first on frame 1. The count takes no object name, so it holds
        // whether the host or the separate target receives the calls.
        ASSERT_EQ(CallsOf("OnFloat").size(), 10u) << c.what;
        GameObject* victim = engine.Find(c.victim);
        engine.Destroy(victim);
        Steps(60);
        // Still 10 after 60 more frames, although the 30-frame animation would have ended well
        // within them.
        EXPECT_EQ(CallsOf("OnFloat").size(), 10u) << c.what;
        EXPECT_TRUE(CallsOf("Done").empty()) << c.what;
        // Find returns null for the victim, so only survivors are checked. They are then destroyed
        // because the next row uses the same names and Find could otherwise return an old object.
        for (const char* name : {"host", "updates", "completions"})
            if (GameObject* go = engine.Find(name)) {
                EXPECT_EQ(go->runningTweens(), 0u) << c.what;
                engine.Destroy(go);
            }
    }
}

TEST_F(TweenTest, AHostDestroyedByItsOwnUpdateGetsNoMoreCalls) {
    TweenProbe& host = Probed("host");
    host.destroyOnFrame = 5;
    Tweens::ValueTo(host.gameObject(), {{"from", 0}, {"to", 1}, {"time", 0.5f}, {"onupdate", "DestroySelf"}, {"oncomplete", "Done"}});
    Steps(60);
    // The destruction happens inside the callback, while the animation is being advanced. The call
    // on frame 5 is the last one, with no further update and no completion.
    EXPECT_EQ(FramesOf("DestroySelf"), (Frames{1, 2, 3, 4, 5}));
    EXPECT_TRUE(CallsOf("Done").empty());
}

TEST_F(TweenTest, NewObjectsAnimateAfterAnimatedObjectsWereFreedLateInTheFrame) {
    // Hosts destroyed after the animation pass (here by a timed routine) are freed at the end
    // of the frame; objects made next often reuse their memory and must still animate.
    TweenProbe& keeper = Probed("keeper");
    std::vector<GameObject*> old;
    for (int i = 0; i < 16; ++i) {
        old.push_back(&Object("old" + std::to_string(i)));
        // Ten seconds is far longer than the test waits, so each animation is still running when
        // its host is freed.
        Tweens::ScaleTo(*old.back(), {{"scale", Vec3{3, 3, 3}}, {"time", 10.0f}});
    }
    engine.WaitSeconds(keeper, 0.05, [&] {
        for (GameObject* go : old) engine.Destroy(go);
    });
    const Ref<GameObject> first(old.front());
    // Waits for the actual release, not just the Destroy call, since memory can be reused only
    // after that. The limit of 10 steps makes the assertion below fail instead of looping forever
    // if the object never goes.
    for (int i = 0; i < 10 && first.alive(); ++i) Steps(1);
    ASSERT_FALSE(first.alive());
    std::vector<GameObject*> fresh;
    // As many new objects as were freed, to make reuse of an old address likely. State left behind
    // for such an address could stop the new object's animation.
    for (int i = 0; i < 16; ++i) {
        fresh.push_back(&Object("new" + std::to_string(i)));
        fresh.back()->transform().localScale = {0, 0, 0};
        Tweens::ScaleTo(*fresh.back(), {{"scale", Vec3{2, 2, 2}}, {"time", 0.1f}});
    }
    Steps(10);
    for (GameObject* go : fresh) EXPECT_EQ(go->transform().localScale, Vec3(2, 2, 2)) << go->name();
}

TEST_F(TweenTest, ZeroTimeDeliversTheEndValueAndCompletesOnTheFirstTick) {
    TweenProbe& host = Probed("host");
    host.transform().localScale = {0, 0, 0};
    Tweens::ValueTo(host.gameObject(), {{"from", Color{0, 0, 0, 1}}, {"to", Color{0, 0, 0, 0}}, {"time", 0},
                                        {"onupdate", "OnColor"}, {"oncomplete", "Done"}});
    Tweens::ScaleTo(host.gameObject(), {{"scale", Vec3{2, 2, 1}}, {"time", 0.0f}});
    Steps(1);
    // One update, not two: with no time to cross, the start value is never delivered. The callback
    // gets alpha 0 at once, and the completion follows on the same frame.
    ASSERT_EQ(FramesOf("OnColor"), Frames{1});
    EXPECT_EQ(std::get<Color>(CallsOf("OnColor")[0].value), Color(0, 0, 0, 0));
    EXPECT_EQ(FramesOf("Done"), Frames{1});
    EXPECT_EQ(host.transform().localScale, Vec3(2, 2, 1));
    EXPECT_EQ(host.gameObject().runningTweens(), 0u);
}

// The start callback belongs to the frame on which the delay runs out, and the first update comes
// with it. A delay of 0.5 s and a time of 0.25 s give 30 and 45. Without a delay the start is on
// frame 1 but the end on 15, not 16, because time runs from the call. With zero time, start,
// update and completion all share frame 12.
TEST_F(TweenTest, StartRunsOnceWhenTheDelayHasElapsed) {
    const struct {
        float delay, time;
        std::int64_t startFrame, endFrame;
    } cases[] = {
        {0.5f, 0.25f, 30, 45},
        {0.0f, 0.25f, 1, 15},
        {3.0f, 1.0f, 180, 240},
        {0.2f, 0.0f, 12, 12},
    };
    for (const auto& c : cases) {
        NewCase();
        TweenProbe& host = Probed("host");
        Tweens::ValueTo(host.gameObject(), {{"from", 0.0f}, {"to", 1.0f}, {"delay", c.delay}, {"time", c.time},
                                            {"onstart", "Started"}, {"onupdate", "OnFloat"}, {"oncomplete", "Done"}});
        Steps(300);
        EXPECT_EQ(FramesOf("Started"), Frames{c.startFrame}) << "delay " << c.delay;
        // Kept in a local because several records are read from it; front() and back() return
        // references into this vector.
        const auto updates = CallsOf("OnFloat");
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.front().frame, c.startFrame);
        EXPECT_EQ(updates.back().frame, c.endFrame);
        EXPECT_EQ(std::get<float>(updates.back().value), 1.0f);
        EXPECT_EQ(FramesOf("Done"), Frames{c.endFrame});
        // Start, then the updates, then the completion.
        EXPECT_EQ(Calls().front().method, "Started");
        EXPECT_EQ(Calls().back().method, "Done");
        engine.Destroy(&host.gameObject());
    }
}

// World positions pass through the parent, which sits at x 10 with scale 2. World (1, 2) becomes
// local ((1 - 10) / 2, 2 / 2) = (-4.5, 1), and world (20, 4) becomes (5, 2). The "from" forms
// place the tile there during the call and then bring it back to where it was, here the local
// origin.
TEST_F(TweenTest, MovesRunInLocalOrWorldSpace) {
    GameObject& parent = Object("gameContent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 1};
    const struct {
        const char* what;
        bool from, local;
        Vec3 position;
        Vec3 localAtOnce;  // right after the call
        Vec3 localAtEnd;
    } cases[] = {
        {"to, local", false, true, {1, 2, 0}, {0, 0, 0}, {1, 2, 0}},
        {"to, world", false, false, {1, 2, 0}, {0, 0, 0}, {-4.5f, 1, 0}},
        {"from, local", true, true, {3, 0, 0}, {3, 0, 0}, {0, 0, 0}},
        {"from, world", true, false, {20, 4, 0}, {5, 2, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        GameObject& tile = Object("tile", &parent);
        const TweenArgs args{{"position", c.position}, {"islocal", c.local}, {"time", 1.0f}};
        if (c.from)
            Tweens::MoveFrom(tile, args);
        else
            Tweens::MoveTo(tile, args);
        EXPECT_EQ(tile.transform().localPosition, c.localAtOnce) << c.what;
        Steps(30);
        // Out-exponential by default: 96.875 % of the way at half time.
        const Vec3 mid = Lerp(c.localAtOnce, c.localAtEnd, 0.96875f);
        EXPECT_NEAR(tile.transform().localPosition.x, mid.x, 1e-4f) << c.what;
        EXPECT_NEAR(tile.transform().localPosition.y, mid.y, 1e-4f) << c.what;
        Steps(30);
        EXPECT_NEAR(tile.transform().localPosition.x, c.localAtEnd.x, 1e-5f) << c.what;
        EXPECT_NEAR(tile.transform().localPosition.y, c.localAtEnd.y, 1e-5f) << c.what;
        // Exact equality is asked only of a local target, where no conversion through the parent
        // can round the result.
        if (c.local && !c.from) {
            EXPECT_EQ(tile.transform().localPosition, c.localAtEnd) << c.what;
        }
        // Reads the world position back as well, which confirms the conversion independently of
        // the local numbers worked out in the table.
        if (!c.local && !c.from) {
            EXPECT_NEAR(tile.transform().position().x, c.position.x, 1e-5f) << c.what;
            EXPECT_NEAR(tile.transform().position().y, c.position.y, 1e-5f) << c.what;
        }
        engine.Destroy(&tile);
    }
}

TEST_F(TweenTest, AMoveStartsFromWhereTheObjectIsWhenItsDelayEnds) {
    GameObject& star = Object("star");
    Tweens::MoveTo(star, {{"position", Vec3{0, -16, 0}}, {"islocal", true}, {"delay", 0.5f}, {"time", 1.5f},
                          {"easetype", "linear"}});
    Steps(10);
    star.transform().localPosition = {8, 0, 0};  // moved by something else during the delay
    // Reaches frame 75: 30 of delay and 45 of the 90 animated frames, so the star is halfway. From
    // x 8 to 0 that is 4. Had the start been taken when the tween was created, x would be 0 here.
    Steps(20 + 45);
    EXPECT_NEAR(star.transform().localPosition.x, 4, 1e-4f);
    EXPECT_NEAR(star.transform().localPosition.y, -8, 1e-4f);
    Steps(45);
    EXPECT_EQ(star.transform().localPosition, Vec3(0, -16, 0));
}

// Value animations run linearly when no ease is named, unlike moves and scales. The table covers
// the kinds a callback can receive; whole numbers such as 500 and 0 still arrive as floats.
TEST_F(TweenTest, ValueAnimationsPassTheCurrentValueAndEndOnItExactly) {
    const struct {
        const char* method;
        TweenArg from, to;
        Value third;  // a third of the way, linear
    } cases[] = {
        {"OnFloat", 0.0f, 1.0f, 1.0f / 3},
        {"OnFloat", 500, 0, 500.0f * 2 / 3},
        {"OnVec2", Vec2{126, 248}, Vec2{0, 0}, Vec2{84, 248.0f * 2 / 3}},
        {"OnVec3", Vec3{0.065f, 0.065f, 1}, Vec3{0.4f, 0.4f, 1}, Vec3{0.065f + 0.335f / 3, 0.065f + 0.335f / 3, 1}},
        {"OnColor", Color{1, 1, 1, 0}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1.0f / 3}},
        {"OnColor", Color{0, 0, 0, 0.9f}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.6f}},
    };
    for (const auto& c : cases) {
        NewCase();
        TweenProbe& host = Probed("host");
        Tweens::ValueTo(host.gameObject(), {{"from", c.from}, {"to", c.to}, {"time", 0.25f}, {"onupdate", c.method},
                                            {"oncomplete", "Done"}});
        Steps(20);
        const auto updates = CallsOf(c.method);
        ASSERT_EQ(updates.size(), 15u) << c.method;
        const auto near = [](const Value& a, const Value& b) {
            // Relative above 1 and absolute below it: near 333.3 the allowed difference is about
            // 0.0033, near 0.33 it is 0.00001.
            const auto n = [](float x, float y) { return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::abs(y)); };
            if (auto* x = std::get_if<float>(&a)) return n(*x, std::get<float>(b));
            if (auto* x = std::get_if<Vec2>(&a)) return n(x->x, std::get<Vec2>(b).x) && n(x->y, std::get<Vec2>(b).y);
            if (auto* x = std::get_if<Vec3>(&a))
                return n(x->x, std::get<Vec3>(b).x) && n(x->y, std::get<Vec3>(b).y) && n(x->z, std::get<Vec3>(b).z);
            const Color& p = std::get<Color>(a);
            const Color& q = std::get<Color>(b);
            return n(p.r, q.r) && n(p.g, q.g) && n(p.b, q.b) && n(p.a, q.a);
        };
        // Index 4 is the fifth of 15 updates, and 5/15 is the third that the table expects. The
        // kinds are compared first because std::get in near() throws when the two values hold
        // different ones.
        ASSERT_EQ(updates[4].value.index(), c.third.index()) << c.method;
        EXPECT_TRUE(near(updates[4].value, c.third)) << c.method << " a third of the way";
        // The last update is exactly "to", then the completion follows on the same frame.
        Value end;
        // Turns the argument into what the callback receives: a number is held as a double but
        // delivered as a float, while vectors and colours pass unchanged. Without the cast the two
        // variants could not compare equal.
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, double>) end = static_cast<float>(v);
            else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Color>) end = v;
        }, c.to.storage());
        EXPECT_EQ(updates.back().value, end) << c.method;
        EXPECT_EQ(FramesOf("Done"), Frames{15}) << c.method;
        EXPECT_EQ(Calls().back().method, "Done");
        engine.Destroy(&host.gameObject());
    }
}

// A new animation on the same object does not replace an earlier one, even when both feed the same
// method. The first fade runs over frames 1 to 30 and the second over 11 to 40, so both call
// OnColor on frames 11 to 30.
TEST_F(TweenTest, AnimationsOfOneObjectRunSideBySideAndStopTogether) {
    TweenProbe& host = Probed("PopupManager");
    Tweens::ValueTo(host.gameObject(), {{"from", Color{0, 0, 0, 0}}, {"to", Color{0, 0, 0, 0.9f}}, {"time", 0.5f},
                                        {"onupdate", "OnColor"}, {"oncomplete", "Done"}});
    Steps(10);
    Tweens::ValueTo(host.gameObject(), {{"from", Color{0, 0, 0, 0.9f}}, {"to", Color{0, 0, 0, 0}}, {"time", 0.5f},
                                        {"onupdate", "OnColor"}, {"oncomplete", "Done"}});
    Tweens::ValueTo(host.gameObject(), {{"from", 0}, {"to", 1}, {"time", 4.5f}, {"onupdate", "OnFloat"}, {"oncomplete", "Tick"}});
    EXPECT_EQ(host.gameObject().runningTweens(), 3u);
    Steps(30);
    EXPECT_EQ(CallsOf("OnColor").size(), 30u + 30u);
    EXPECT_EQ(FramesOf("Done"), (Frames{30, 40}));
    // The one started last leaves its value.
    EXPECT_EQ(std::get<Color>(CallsOf("OnColor").back().value), Color(0, 0, 0, 0));
    Tweens::Stop(host.gameObject());
    // The 270-frame animation would have completed within these 300 frames, so the missing Tick
    // shows that Stop cancels it without a completion.
    Steps(300);
    EXPECT_EQ(CallsOf("OnFloat").size(), 30u);
    EXPECT_TRUE(CallsOf("Tick").empty());
    EXPECT_EQ(host.gameObject().runningTweens(), 0u);
}

TEST_F(TweenTest, CallbacksReachTheFirstScriptThatRegisteredTheMethodOrTheNamedTarget) {
    GameObject& window = Object("PanelPopup");
    // Added before the probe on purpose: a lookup that stopped at the first script would never
    // reach Done on this object.
    window.AddComponent<SilentScript>();
    TweenProbe& windowProbe = window.AddComponent<TweenProbe>();
    TweenProbe& manager = Probed("PopupManager");
    GameObject& star = Object("rateBisStar1");  // no script of its own

    // Only the updates are redirected. The completion names no target and so stays with the
    // window, which is why the two methods are checked on different objects. A target can be given
    // as a pointer, as here, or as a reference, as in the move below.
    Tweens::ValueTo(window, {{"from", Vec2{0, -620}}, {"to", Vec2{0, 0}}, {"time", 0.5f}, {"easetype", "easeOutExpo"},
                             {"onupdate", "OnVec2"}, {"onupdatetarget", &manager.gameObject()}, {"oncomplete", "Done"}});
    Tweens::MoveTo(star, {{"position", Vec3{0, -16, 0}}, {"islocal", true}, {"time", 0.5f}, {"oncomplete", "AnimationEnded"},
                          {"oncompletetarget", manager.gameObject()}});
    Steps(30);
    EXPECT_EQ(CallsOf("OnVec2", "PopupManager").size(), 30u);
    EXPECT_TRUE(CallsOf("OnVec2", "PanelPopup").empty());
    EXPECT_EQ(std::get<Vec2>(CallsOf("OnVec2").back().value), Vec2(0, 0));
    EXPECT_EQ(FramesOf("Done", "PanelPopup"), Frames{30});
    EXPECT_EQ(FramesOf("AnimationEnded", "PopupManager"), Frames{30});
    EXPECT_EQ(star.transform().localPosition, Vec3(0, -16, 0));
    (void)windowProbe;
}

TEST_F(TweenTest, UnknownMethodsThrowWhenStrictAndAreLoggedInARun) {
    TweenProbe& host = Probed("board");
    Tweens::Timer(host.gameObject(), 0.1f, "PopLettres");
    // The wrong name goes unnoticed for five frames: it is looked up when the timer fires on the
    // sixth, not when it is created, and the exception then leaves through Step.
    Steps(5);
    EXPECT_THROW(Steps(1), UnknownMethodError);

    engine.settings().strict = false;
    TweenProbe& other = Probed("other");
    GameObject& bare = Object("bare");
    Tweens::ValueTo(other.gameObject(), {{"from", 0}, {"to", 1}, {"time", 0.1f}, {"onupdate", "Nope"}, {"oncomplete", "Done"}});
    Tweens::Timer(bare, 0.1f, "Done");
    Steps(10);
    EXPECT_TRUE(log.Contains("Unknown method \"Nope\" on TweenProbe"));
    EXPECT_TRUE(log.Contains("\"bare\" has no script"));
    // The step that threw still counted as frame 6, so an animation of 6 frames started after it
    // completes on 12.
    EXPECT_EQ(FramesOf("Done", "other"), Frames{12});  // the animation itself goes on
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheAnimationGoesOn) {
    engine.settings().strict = false;
    TweenProbe& host = Probed("host");
    Tweens::ValueTo(host.gameObject(), {{"from", 0}, {"to", 1}, {"time", 0.1f}, {"onupdate", "Throw"}, {"oncomplete", "Done"}});
    Steps(10);
    // Each of the 6 updates throws and is counted on its own; one failure neither silences the
    // callback nor ends the animation, and the completion still comes on time.
    EXPECT_EQ(engine.callbackErrors(), 6u);
    EXPECT_TRUE(log.Contains("TweenProbe.Throw on \"host\" failed: update failed"));
    EXPECT_EQ(FramesOf("Done"), Frames{6});
}

// The same mistake is made twice per row: strict mode refuses the call, while a run logs it and
// carries on. A time that cannot be read falls back to 1 s, so completion takes 60 frames; rows
// whose time is valid keep their 0.5 s and take 30.
TEST_F(TweenTest, ArgumentMistakesAreLoggedOrThrownWhenStrict) {
    const struct {
        const char* what;
        std::function<void(GameObject&)> start;
        const char* logged;
        std::int64_t doneFrame;  // with the defaults in a run
    } cases[] = {
        {"misspelt key", [](GameObject& g) { Tweens::MoveTo(g, {{"tiem", 0.5f}, {"oncomplete", "Done"}}); },
         "unknown key \"tiem\"", 60},
        {"unknown ease", [](GameObject& g) { Tweens::ScaleTo(g, {{"scale", 2}, {"easetype", "bouncy"}, {"oncomplete", "Done"}}); },
         "unknown ease \"bouncy\"", 60},
        {"time given as text", [](GameObject& g) { Tweens::MoveTo(g, {{"time", "fast"}, {"oncomplete", "Done"}}); },
         "\"time\" wants a number, not a text", 60},
        {"value kinds differ",
         [](GameObject& g) {
             Tweens::ValueTo(g, {{"from", 0}, {"to", Vec2{1, 1}}, {"time", 0.5f}, {"onupdate", "OnFloat"}, {"oncomplete", "Done"}});
         },
         "\"from\" and \"to\" are of different kinds", 30},
        {"value without from", [](GameObject& g) { Tweens::ValueTo(g, {{"to", 1}, {"time", 0.5f}, {"oncomplete", "Done"}}); },
         "needs both \"from\" and \"to\"", 30},
    };
    for (const auto& c : cases) {
        NewCase();
        log.Clear();
        engine.settings().strict = true;
        TweenProbe& host = Probed("host");
        EXPECT_THROW(c.start(host.gameObject()), std::invalid_argument) << c.what;
        engine.settings().strict = false;
        // Removes anything the refused call may have left, so the completion counted below can
        // only come from the second call.
        host.gameObject().StopTweens();
        Steps(1);
        // The tolerant call is made after one step, so the expected frame is counted from here:
        // with the default time it is 1 + 60 = 61.
        const std::int64_t startFrame = frame() - Origin();
        c.start(host.gameObject());
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        Steps(100);
        EXPECT_EQ(FramesOf("Done"), Frames{startFrame + c.doneFrame}) << c.what;
        engine.Destroy(&host.gameObject());
    }
}

TEST_F(TweenTest, ArgumentListsReadLikeASentenceOrAreBuiltStepByStep) {
    TweenProbe& a = Probed("a");
    TweenProbe& b = Probed("b");
    // Both start from the same scale, without which equal arguments would not give equal frames.
    a.transform().localScale = b.transform().localScale = {0, 0, 0};
    Tweens::ScaleTo(a.gameObject(), {{"scale", Vec3{1, 1, 1}}, {"time", 0.5f}, {"delay", 0.1f}, {"easetype", "spring"},
                                     {"oncomplete", "Done"}});
    Tweens::ScaleTo(b.gameObject(), TweenArgs().Scale({1, 1, 1}).Time(0.5f).Delay(0.1f).EaseType(Ease::Spring).OnComplete("Done"));
    for (int f = 0; f < 40; ++f) {
        Steps(1);
        // Compared on each frame and not just at the end, so a delay or ease read differently by
        // the two forms would show up along the way.
        EXPECT_EQ(a.transform().localScale, b.transform().localScale) << "frame " << frame();
    }
    // One entry for each object: 6 frames of delay and 30 of animation end both on 36.
    EXPECT_EQ(FramesOf("Done"), (Frames{36, 36}));
}

TEST_F(TweenTest, ScalesEaseOutExponentiallyByDefaultAndFromFormsJumpAtOnce) {
    GameObject& coffee = Object("panelNextCoffee");
    coffee.transform().localScale = {0, 0, 1};
    Tweens::ScaleTo(coffee, {{"scale", Vec3{0.4f, 0.4f, 1}}, {"time", 1.0f}});
    Steps(30);
    // Half of the one second has passed, so the default ease has covered 1 - 2^-5 of the way: 0.4
    // x 0.96875 = 0.3875.
    EXPECT_NEAR(coffee.transform().localScale.x, 0.4f * 0.96875f, 1e-5f);

    GameObject& badge = Object("badge");
    badge.transform().localScale = {1, 1, 1};
    Tweens::ScaleFrom(badge, {{"scale", Vec3{0, 0, 0}}, {"time", 0.5f}, {"delay", 0.5f}});
    // The jump comes during the call, without waiting for the half-second delay or even for a
    // step. Otherwise the badge would be seen at full size until the animation began.
    EXPECT_EQ(badge.transform().localScale, Vec3(0, 0, 0));
    Steps(29);
    EXPECT_EQ(badge.transform().localScale, Vec3(0, 0, 0));
    Steps(31);
    // Frame 60 ends 30 frames of delay and 30 of animation. The scale returned to is the one held
    // before the jump, which the call has to read before it overwrites it.
    EXPECT_EQ(badge.transform().localScale, Vec3(1, 1, 1));
}

}  // namespace
