/*
 * Checks the platform that runs the engine without a window, and the driver that plays a person
 * using it. The fixture writes one scene, but each test starts it, so a test can look at the state
 * before the first frame. Keys and touches are fed in between frames, and a probe script records
 * what a script would read in each frame; most input tests compare that record. The last tests
 * build their own platforms to check logs, data folders and options.
 */
#include <gtest/gtest.h>

#include "HeadlessTestSupport.h"
#include "engine/core/Camera.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/ScenarioError.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/EngineAppServices.h"
#include "engine/services/FixedDateSource.h"
#include "engine/services/FixedLocaleSource.h"
#include "engine/services/FolderDesktopFiles.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/RecordingUrlOpener.h"

namespace engine {
namespace {

using testing::InputProbe;
using testing::ScratchAssets;

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() {
        // Dot and Box share a position, but Box has its pivot in the corner and a size of 2 by 2,
        // so its centre is at (2, 3). Off exists but is inactive.
        assets.Scene("world", R"({"objects":[
            {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","orthographicSize":5}]},
            {"name":"Probe","components":[{"type":"InputProbe"}]},
            {"name":"Dot","transform":{"position":[1,2,0]}},
            {"name":"Box","transform":{"position":[1,2,0],"pivot":[0,0],"size":[2,2]}},
            {"name":"Off","active":false}]})");
    }
    InputProbe& Probe() { return engine().FindRequired("Probe").RequireComponent<InputProbe>(); }
    Engine& engine() { return platform.engine(); }
    ScenarioDriver& driver() { return platform.driver(); }

    // Comes before the platform, which reads its root while being constructed and is destroyed
    // before it.
    ScratchAssets assets;
    HeadlessPlatform platform{assets.root()};
};

TEST_F(HeadlessTest, FixedFrameScreenStrictModeAndTestServices) {
    // The frame length divides a second without a remainder, so 60 frames land on exactly one
    // second, as the clock check below needs.
    EXPECT_EQ(HeadlessPlatform::kFrameTicks * 60, kTicksPerSecond);
    EXPECT_EQ(engine().settings().screenWidth, 720);
    EXPECT_EQ(engine().settings().screenHeight, 1280);
    EXPECT_TRUE(engine().settings().strict);
    EXPECT_EQ(&Engine::Current(), &engine());
    EXPECT_EQ(&engine().services(), &platform.services());
    EXPECT_EQ(engine().services().devLog, &platform.devLog());
    // The fixture gives only an asset root and no way to open preferences, so there are none.
    EXPECT_EQ(platform.prefs(), nullptr);

    platform.StartScene("world");
    EXPECT_EQ(driver().StepFrames(60), 60);
    EXPECT_EQ(engine().clock().now(), kTicksPerSecond);
    EXPECT_EQ(driver().frame(), 60);
    // The probe adds one entry per frame, which lets other tests use an entry's index as a frame
    // number.
    EXPECT_EQ(Probe().frames.size(), 60u);

    // Typed access reaches the same services the engine hands to scripts.
    engine().services().urls->Open("market://details?id=x");
    EXPECT_EQ(platform.urls().opened().size(), 1u);
    engine().services().analytics->LogEvent("Rate");
    EXPECT_EQ(platform.analytics().events().size(), 1u);
    platform.date().Set(2024, 6, 2);
    // Weekdays count from Sunday as 0, and the date set above is a Sunday.
    EXPECT_EQ(engine().services().date->Today().dayOfWeek, 0);
    // An empty value stands for a system that reports no locale, and the services must pass it on
    // as empty.
    platform.locale().Set(std::nullopt);
    EXPECT_FALSE(engine().services().locale->SystemLocale());
    EXPECT_TRUE(engine().services().desktop->WriteLines("levelsOutput.txt", {"a"}));
    EXPECT_TRUE(std::filesystem::exists(platform.desktop().folder() / "levelsOutput.txt"));
}

TEST_F(HeadlessTest, AQuitEndsTheRun) {
    platform.StartScene("world");
    driver().StepFrames(3);
    // Asks through the same service a script would use. The quit is noted on the platform, and
    // from then on the driver runs no more frames.
    engine().services().app->Quit();
    EXPECT_TRUE(platform.quitRequested());
    // The result is the number of frames really run, so a caller can tell a cut run from a full
    // one.
    EXPECT_EQ(driver().StepFrames(10), 0);
    EXPECT_FALSE(driver().StepUntil([] { return false; }, 10));
    EXPECT_EQ(Probe().frames.size(), 3u);
}

TEST_F(HeadlessTest, StepUntilTestsBeforeEachFrame) {
    platform.StartScene("world");
    // Already true, so it returns without running a frame; the count on the next line stays at 0.
    EXPECT_TRUE(driver().StepUntil([] { return true; }, 5));
    EXPECT_EQ(driver().frame(), 0);
    // The condition is asked before each frame, so it stops at exactly 33 and does not run one too
    // many.
    EXPECT_TRUE(driver().StepUntil([&] { return Probe().frames.size() == 33; }, 100));
    EXPECT_EQ(driver().frame(), 33);
    // Gives up after its limit of 7 frames, which do count: 33 + 7 = 40.
    EXPECT_FALSE(driver().StepUntil([] { return false; }, 7));
    EXPECT_EQ(driver().frame(), 40);
}

// Dot at (1, 2) maps to 128 and 256 pixels from the screen's centre. Box is aimed at by its centre
// (2, 3), which gives 256 and 384.
TEST_F(HeadlessTest, ScreenPointsComeFromTheMainCamera) {
    platform.StartScene("world");
    // Camera at the origin, half height 5: 128 pixels per unit, the origin at (360, 640).
    struct Case {
        const char* name;
        Vec2 expected;
    } cases[] = {{"Dot", {360 + 128, 640 + 256}}, {"Box", {360 + 256, 640 + 384}}};
    for (const auto& c : cases) {
        const Vec2 p = driver().ScreenPointOf(c.name);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.name;
    }
    // With the camera moved onto Dot, the same object must map to the middle of the screen, so the
    // point is worked out anew on each request.
    engine().MainCamera()->transform().localPosition = {1, 2, -10};
    const Vec2 centred = driver().ScreenPointOf("Dot");
    EXPECT_FLOAT_EQ(centred.x, 360);
    EXPECT_FLOAT_EQ(centred.y, 640);
}

TEST_F(HeadlessTest, MissingObjectsAreNamedInTheError) {
    platform.StartScene("world");
    // An inactive object and one that does not exist fail in the same way.
    for (const char* name : {"Off", "Nowhere"}) {
        EXPECT_EQ(driver().Find(name), nullptr);
        try {
            driver().Tap(name);
            // Reached only if the tap did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "tapped " << name;
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        }
    }
    EXPECT_THROW(driver().Text("Dot"), ScenarioError);
    EXPECT_THROW(driver().ColorOf("Dot"), ScenarioError);
    EXPECT_THROW(driver().SpriteOf("Dot"), ScenarioError);
    // No finger is down yet, so there is nothing to release.
    EXPECT_THROW(driver().Release(), ScenarioError);
    // Leaves the finger down, which is what makes the second press an error.
    driver().Press("Dot");
    EXPECT_THROW(driver().Press("Dot"), ScenarioError);
}

// --- keys

TEST_F(HeadlessTest, BackKeyHeldReadsOnceOtherKeysKeepTheirHeldState) {
    platform.StartScene("world");
    struct Case {
        Key key;
        int heldFrames;
        int expectedReads;
    } cases[] = {{Key::Escape, 10, 1}, {Key::Escape, 1, 1}, {Key::C, 10, 10},
                 {Key::E, 10, 10},     {Key::L, 3, 3},      {Key::O, 1, 1}};
    for (const auto& c : cases) {
        Probe().frames.clear();
        // Steps one frame for each frame the key is held. With the five below, the record has
        // heldFrames + 5 entries.
        driver().PressKey(c.key, c.heldFrames);  // with the system's key repeat on every later frame
        driver().StepFrames(5);                  // the release, and some frames after it
        ASSERT_EQ(Probe().frames.size(), static_cast<std::size_t>(c.heldFrames + 5));
        int reads = 0;
        int lastRead = -1;
        for (int i = 0; i < static_cast<int>(Probe().frames.size()); ++i) {
            // Picks the probe's flag for the key under test, so one loop serves all five keys.
            const auto& f = Probe().frames[i];
            const bool held = c.key == Key::Escape ? f.escape
                            : c.key == Key::C      ? f.c
                            : c.key == Key::E      ? f.e
                            : c.key == Key::L      ? f.l
                                                   : f.o;
            if (held) {
                ++reads;
                lastRead = i;
            }
        }
        EXPECT_EQ(reads, c.expectedReads) << static_cast<int>(c.key) << " held " << c.heldFrames;
        // If the last read has index reads - 1, the reads fill the indices from 0 without a gap.
        // For the back key held ten frames that means one read, at index 0.
        EXPECT_EQ(lastRead, c.expectedReads - 1) << "held reads come first and in a row";
    }
}

TEST_F(HeadlessTest, EveryNewPressOfTheBackKeyReadsOnce) {
    platform.StartScene("world");
    for (int i = 0; i < 3; ++i) {
        driver().PressKey(Key::Escape, 4);
        // A frame with the key up between presses, so each round begins as a press of its own.
        driver().StepFrames(1);
    }
    int reads = 0;
    // A bool adds as 0 or 1, so the sum is the number of frames that read the key: 3 out of 15.
    for (const auto& f : Probe().frames) reads += f.escape;
    EXPECT_EQ(reads, 3);

    // Pressed and released between two frames: still seen, once.
    Probe().frames.clear();
    // Down and up with no frame between them. A state sampled once per frame would miss both keys,
    // so the press itself has to be remembered until the next frame.
    driver().HoldKey(Key::Escape);
    driver().ReleaseKey(Key::Escape);
    driver().HoldKey(Key::C);
    driver().ReleaseKey(Key::C);
    driver().StepFrames(3);
    EXPECT_TRUE(Probe().frames[0].escape);
    EXPECT_TRUE(Probe().frames[0].c);
    EXPECT_FALSE(Probe().frames[1].escape || Probe().frames[1].c);
}

TEST_F(HeadlessTest, AKeyLetGoAndPressedAgainBetweenTwoFramesIsANewPress) {
    platform.StartScene("world");
    driver().HoldKey(Key::Escape);
    driver().HoldKey(Key::C);
    driver().StepFrames(2);
    // Up, then down again, both before the next frame.
    driver().ReleaseKey(Key::Escape);
    // No frame sees the key up, yet this is a second press. The back key must read again at index
    // 2, while C simply goes on reading as held.
    driver().HoldKey(Key::Escape);
    driver().ReleaseKey(Key::C);
    driver().HoldKey(Key::C);
    driver().StepFrames(3);
    ASSERT_EQ(Probe().frames.size(), 5u);
    std::vector<bool> escape, c;
    for (const auto& f : Probe().frames) {
        escape.push_back(f.escape);
        c.push_back(f.c);
    }
    EXPECT_EQ(escape, (std::vector<bool>{true, false, true, false, false})) << "the second press reads once";
    EXPECT_EQ(c, (std::vector<bool>{true, true, true, true, true})) << "C is still down";
}

TEST_F(HeadlessTest, KeyRepeatAloneNeverPressesAKey) {
    platform.StartScene("world");
    // Repeats with no press before them, as when a key was already down before the program could
    // see it.
    driver().RepeatKey(Key::Escape);
    driver().RepeatKey(Key::C);
    driver().StepFrames(2);
    for (const auto& f : Probe().frames) EXPECT_FALSE(f.escape || f.c);
}

// --- touches

std::vector<TouchPhase> Phases(const InputProbe& probe) {
    std::vector<TouchPhase> out;
    for (const auto& f : probe.frames) {
        if (f.touches.empty()) continue;
        // An EXPECT is used because the ASSERT forms can only stand in functions that return
        // nothing.
        EXPECT_EQ(f.touches.size(), 1u);
        out.push_back(f.touches[0].phase);
    }
    return out;
}

TEST_F(HeadlessTest, TouchPhasesThroughTheDriver) {
    using P = TouchPhase;
    platform.StartScene("world");
    struct Case {
        const char* what;
        std::function<void(ScenarioDriver&)> act;
        std::vector<TouchPhase> expected;
    } cases[] = {
        {"tap", [](ScenarioDriver& d) { d.Tap("Dot"); }, {P::Began, P::Ended}},
        {"hold", [](ScenarioDriver& d) {
             // The press takes one frame, the two stepped frames find the finger at rest, and the
             // release takes one more: four phases in four frames.
             d.Press("Dot");
             d.StepFrames(2);
             d.Release();
         }, {P::Began, P::Stationary, P::Stationary, P::Ended}},
        {"drag", [](ScenarioDriver& d) { d.Drag("Dot", "Box", 3); }, {P::Began, P::Moved, P::Moved, P::Moved, P::Ended}},
        {"move in place", [](ScenarioDriver& d) {
             d.PressAt({10, 10});
             // A move to the point the finger is already on reads as stationary; the next one, two
             // pixels on, reads as moved.
             d.MoveTo({10, 10});
             d.MoveTo({12, 10});
             d.ReleaseAt({12, 10});
         }, {P::Began, P::Stationary, P::Moved, P::Ended}},
        {"down and up in one frame", [](ScenarioDriver& d) {
             // Sent straight to the input and not through the driver, so both arrive before a
             // single frame. The script still gets two phases in two frames: the end is held back
             // to the frame after the beginning.
             d.engine().input().PointerDown(0, {5, 5});
             d.engine().input().PointerUp(0, {5, 5});
             d.StepFrames(1);
         }, {P::Began, P::Ended}},
    };
    for (const auto& c : cases) {
        Probe().frames.clear();
        c.act(driver());
        // Also gives a held-back end its frame, and one more to show that no touch is left.
        driver().StepFrames(2);  // the finger is gone afterwards
        EXPECT_EQ(Phases(Probe()), c.expected) << c.what;
        EXPECT_TRUE(Probe().frames.back().touches.empty()) << c.what;
    }
}

TEST_F(HeadlessTest, DragPositionsRunEvenlyFromStartToEnd) {
    platform.StartScene("world");
    // Four moves cover (-40, 80), so each is (-10, 20).
    driver().DragBy("Dot", {-40, 80}, 4);
    const Vec2 start = driver().ScreenPointOf("Dot");
    std::vector<float> xs, ys;
    for (const auto& f : Probe().frames)
        if (!f.touches.empty()) {
            xs.push_back(f.touches[0].position.x);
            ys.push_back(f.touches[0].position.y);
        }
    // One sample for the press, four for the moves and one for the release.
    ASSERT_EQ(xs.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(xs[i], start.x - 10.0f * i);
        EXPECT_FLOAT_EQ(ys[i], start.y + 20.0f * i);
    }
    EXPECT_FLOAT_EQ(xs[5], start.x - 40);  // ended where the last move left it
}

// --- the platform's own resources

TEST(HeadlessPlatform, LogsAreCapturedAndTheTemporaryDataFolderGoesAway) {
    ScratchAssets assets;
    // Put in place before the platform exists, so that it is the sink the platform takes over from
    // and later hands back to.
    MemoryLogSink outer;
    ScopedLogSink scope(outer);
    std::filesystem::path folder;
    {
        HeadlessPlatform platform(assets.root());
        folder = platform.dataDirectory();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // While the platform lives, its own log gets the message and the outer sink sees nothing.
        Log::Info("Android lang: fr_CA");
        EXPECT_TRUE(platform.log().Contains("Android lang: fr_CA"));
        EXPECT_FALSE(outer.Contains("Android lang"));
    }
    // No data folder was given, so the platform made a temporary one, and it goes when the
    // platform does.
    EXPECT_FALSE(std::filesystem::exists(folder));
    Log::Info("after");
    EXPECT_TRUE(outer.Contains("after"));
}

TEST(HeadlessPlatform, PreferencesOpenInTheGivenDataFolderWhichIsKept) {
    ScratchAssets assets;
    // Made by the test and not by the platform, so the test must remove it at the end.
    const auto folder = TempDesktopFiles::MakeTempFolder("velmora-keep-");
    std::vector<std::filesystem::path> openedIn;
    for (int launch = 0; launch < 2; ++launch) {
        // Filled anew for each launch, because the platform takes the options by move.
        HeadlessOptions options;
        options.assetsRoot = assets.root();
        options.dataDirectory = folder;
        // Only notes the folder it is called with and returns no stores; the platform has to run
        // without them.
        options.openPrefs = [&](const std::filesystem::path& p) {
            openedIn.push_back(p);
            return std::unique_ptr<PreferenceStores>();
        };
        options.strict = false;
        options.keyboardPresent = false;
        options.services.version = "2.1";
        HeadlessPlatform platform(std::move(options));
        EXPECT_FALSE(platform.engine().settings().strict);
        EXPECT_FALSE(platform.engine().input().keyboardPresent());
        EXPECT_EQ(platform.engine().services().app->Version(), "2.1");
    }
    // One opening per launch, both in the given folder, which is how saved data carries over from
    // one run to the next.
    EXPECT_EQ(openedIn, (std::vector<std::filesystem::path>{folder, folder}));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove_all(folder);
}

TEST(HeadlessPlatform, EchoedErrorsReachThePreviousSink) {
    ScratchAssets assets;
    MemoryLogSink outer;
    ScopedLogSink scope(outer);
    HeadlessOptions options;
    options.assetsRoot = assets.root();
    // Lets errors through to the sink that was active before the platform. Lesser messages stay in
    // the platform's own log, which is why "quiet" never reaches the outer one.
    options.echoErrors = true;
    HeadlessPlatform platform(std::move(options));
    Log::Info("quiet");
    Log::Error("loud");
    EXPECT_TRUE(platform.log().Contains("quiet"));
    EXPECT_FALSE(outer.Contains("quiet"));
    EXPECT_TRUE(outer.Contains("loud"));
}

}  // namespace
}  // namespace engine
