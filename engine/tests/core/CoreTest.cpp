// Scene objects, references, scripts, scene loads and the callback guard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/headless/TempFolder.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// One step of 1/60 s in engine ticks. Times in the tests below translate into frames through it: a
// wait of 0.1 s is six steps, a timer of 0.5 s is thirty.
const Ticks kFrame = SecondsToTicks(1.0 / 60);

// Records its callbacks in one shared journal.
std::vector<std::string>& Journal() {
    // Built on the first call and shared by the whole process, so entries outlive the engine and
    // the test that made them. A test that compares the whole journal has to clear it just before
    // the part it watches.
    static std::vector<std::string> journal;
    return journal;
}

// A script steered from outside: a test sets its public fields, steps a frame, and reads back the
// counters or the journal. Entries have the form "object:callback", so one list shows the order
// across several objects.
class Probe : public Script {
    ENGINE_SCRIPT(Probe)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    // The counter rises before anything that can throw, so a failing update still counts as one
    // that ran. The other steps follow in a fixed order: destroy, spawn, throw, look up, load.
    void Update() override {
        ++updates;
        if (noteUpdates) Note("Update");
        // The exchange empties the field as it hands over the name, so the order is carried out by
        // one update and not repeated by the next.
        if (!destroyName.empty()) engine().Destroy(engine().Find(std::exchange(destroyName, {})));
        // Comes after the destroy step, which is why the journal of an update with both orders
        // shows "B:OnDisable" before "Made:Awake".
        if (!spawnName.empty()) engine().CreateObjectWith<Probe>(std::exchange(spawnName, {}));
        if (throwInUpdate) throw std::runtime_error("boom");
        // Unlike the destroy and spawn names, this one stays set. A name that is not in the scene
        // therefore makes each later update fail as well.
        if (!lookFor.empty()) engine().FindRequired(lookFor);
        if (!loadNow.empty()) {
            // The engine reference and the scene name are copied to locals before the load, so the
            // line after it reads nothing through this probe, whose scene is the one being
            // replaced.
            Engine& e = engine();
            const std::string scene = std::exchange(loadNow, {});
            e.LoadSceneNow(scene);
            // Notes which scene is active right after the call returns. During a frame that is
            // still the old one, because the load is put off to the frame's end.
            Journal().push_back("after LoadSceneNow: " + e.activeSceneName());
        }
    }
    void OnSceneLoaded(const std::string& scene) override { Note("OnSceneLoaded " + scene); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void Ping() { ++pings; }
    void Take(float v) { taken = v; }

    int updates = 0;
    int pings = 0;
    float taken = 0;
    bool throwInUpdate = false;
    std::string lookFor;
    std::string loadNow;
    std::string destroyName;  // destroyed by the next update
    std::string spawnName;    // made, with a probe, by the next update
    // One flag for all probes, so it also covers those spawned in mid-frame. SetUp does not reset
    // it: a test that turns it on must turn it off again, or later journals gain "Update" entries.
    static inline bool noteUpdates = false;

private:
    void Note(const std::string& what) { Journal().push_back(gameObject().name() + ":" + what); }
};

// The strings here are what Invoke looks up. A name left out, such as "Pong", is unknown to it
// even if the class had such a method, and the registered signature decides which argument is
// accepted.
void Probe::BindMethods(MethodTable<Probe>& m) {
    m.Add("Ping", &Probe::Ping);
    m.Add("Take", &Probe::Take);
}
// Lets the scene files below create the script from "type":"Probe". A type with no registration is
// logged as unknown and skipped.
ENGINE_REGISTER_SCRIPT(Probe);

// Gives each test its own asset folder, engine and captured log, with strict mode on. No scene is
// loaded yet, so a test starts from an empty engine and picks its scene itself.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Five objects in two roots. A has two children, Hidden and B, so its child count falls to
        // 1 when B goes. Deep carries no flag of its own and is inactive only through Hidden.
        Write("Scenes/one.json", R"({"objects":[
            {"name":"Camera","tag":"MainCamera","components":[{"type":"Camera","orthographicSize":5}]},
            {"name":"A","components":[{"type":"Probe"}],"children":[
                {"name":"Hidden","active":false,"children":[{"name":"Deep"}]},
                {"name":"B","components":[{"type":"Probe"}]}]}]})");
        Write("Scenes/two.json", R"({"objects":[{"name":"C","components":[{"type":"Probe"}]}]})");
        // The type is registered nowhere, which lets a test see that the object itself is still
        // made.
        Write("Scenes/broken.json", R"({"objects":[{"name":"X","components":[{"type":"NoSuchThing"}]}]})");
        Write("Templates/tile.json", R"({"name":"gameLetter","children":[{"name":"letter"}]})");
        eng = std::make_unique<Engine>(assets.path().string());
        eng->settings().strict = true;
    }
    // Members are destroyed in reverse order, which would take the log sink away before the
    // engine. Ending the engine here keeps the sink in place while it shuts down.
    void TearDown() override { eng.reset(); }
    void Write(const std::string& rel, const std::string& text) { assets.Write(rel, text); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng->Step(kFrame);
    }

    TempFolder assets{"velmora-core-"};
    // Empty until SetUp, so the engine is built after the log scope below has been set up and its
    // first messages are captured too.
    std::unique_ptr<Engine> eng;
    MemoryLogSink log;
    // Must stay below the sink it refers to: it is then constructed after it and destroyed before
    // it.
    ScopedLogSink logScope{log};
};

TEST_F(CoreTest, FindByNameSeesOnlyActiveLiveObjectsDepthFirst) {
    eng->LoadSceneNow("one");
    struct Case {
        const char* name;
        bool found;
    } cases[] = {{"A", true}, {"B", true}, {"Hidden", false}, {"Deep", false}, {"Camera", true}, {"Nope", false}};
    // Hidden fails by its own flag, Deep by its parent's, and Nope because there is no such
    // object; Find answers null for all three alike.
    for (const auto& c : cases) EXPECT_EQ(eng->Find(c.name) != nullptr, c.found) << c.name;

    GameObject* b = eng->Find("B");
    // Destroying marks the object dead but leaves its memory until the frame ends. That is why the
    // raw pointer may still be asked IsAlive below, and why it must not be used after the Frame
    // call.
    eng->Destroy(b);
    EXPECT_EQ(eng->Find("B"), nullptr) << "dead at once";
    EXPECT_FALSE(b->IsAlive());
    Frame();
    EXPECT_EQ(eng->Find("A")->childCount(), 1u) << "freed at the end of the frame";

    // Depth-first: a child of the first root comes before a later root of the same name.
    GameObject& first = eng->CreateObject("Twin", eng->Find("A"));
    // This twin is a root of its own, after A in the root order, so a search that went level by
    // level would answer it first.
    eng->CreateObject("Twin");
    EXPECT_EQ(eng->Find("Twin"), &first);
    EXPECT_NE(eng->MainCamera(), nullptr);
}

TEST_F(CoreTest, CopiesOfATemplateAreNamedClone) {
    eng->LoadSceneNow("one");
    GameObject* parent = eng->Find("A");
    // The template path has no ".json" ending. The copy gets "(Clone)" added to its own name,
    // while its children keep theirs, as the lookup of "letter" shows.
    GameObject* copy = eng->Instantiate("Templates/tile", parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "gameLetter(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NE(copy->FindChild("letter"), nullptr);
    // A missing template gives null and a log entry even with strict mode on, so callers have to
    // check the result.
    EXPECT_EQ(eng->Instantiate("Templates/missing", parent), nullptr);
    EXPECT_TRUE(log.Contains("Templates/missing"));
}

TEST_F(CoreTest, PersistentObjectsSurviveASceneLoadAndSceneObjectsReadAsDead) {
    eng->LoadSceneNow("one");
    Probe& keeper = eng->CreateObjectWith<Probe>("Keeper");
    // Takes the object out of the scene's lifetime. Everything held by the two references below
    // stays in the scene and dies with it.
    eng->DontDestroyOnLoad(keeper.gameObject());
    // A Ref may be asked whether its target is alive after the target is gone, which a raw pointer
    // does not allow. Using a dead one throws instead of touching freed memory.
    Ref<GameObject> sceneObject(eng->Find("A"));
    Ref<Probe> sceneScript(sceneObject->GetComponent<Probe>());

    eng->LoadScene("two");
    EXPECT_TRUE(sceneObject.alive()) << "the load waits for the end of the frame";
    Frame();
    EXPECT_EQ(eng->activeSceneName(), "two");
    EXPECT_FALSE(sceneObject.alive());
    EXPECT_FALSE(sceneScript.alive());
    EXPECT_THROW(sceneObject->name(), DeadReferenceError);
    EXPECT_THROW(sceneScript->Ping(), DeadReferenceError);
    // A reference that never pointed at anything fails with the same error as one whose target
    // died, so one handler covers both.
    EXPECT_THROW(Ref<GameObject>()->name(), DeadReferenceError);
    EXPECT_NE(eng->Find("Keeper"), nullptr);
    EXPECT_NE(eng->Find("C"), nullptr);
    // Keeper and C both carry a live probe. The answer is C's, so here the scene's objects are
    // searched ahead of the persistent ones, although Keeper was made first.
    EXPECT_EQ(eng->FindObjectOfType<Probe>(), eng->Find("C")->GetComponent<Probe>());
}

TEST_F(CoreTest, SceneLoadedRunsBeforeTheNewScenesFirstFrame) {
    Probe& keeper = eng->CreateObjectWith<Probe>("Keeper");
    eng->DontDestroyOnLoad(keeper.gameObject());
    // Lets Keeper run its Start now; otherwise that entry would land in the journal compared
    // below.
    Frame();
    Journal().clear();
    eng->LoadScene("two");
    // The first frame ends with the load: C wakes, is enabled, and both probes hear of the new
    // scene. C's Start waits for the second frame, so OnSceneLoaded can prepare things before it.
    Frame();
    Frame();
    const std::vector<std::string> expected = {"C:Awake", "C:OnEnable", "Keeper:OnSceneLoaded two", "C:OnSceneLoaded two",
                                               "C:Start"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(CoreTest, ALoadAtOnceAskedForDuringAFrameWaitsForTheFrameToEnd) {
    eng->LoadSceneNow("one");
    // Uses up the Start callbacks, so the next frame's first journal entry comes from A's update.
    Frame();
    // References rather than pointers, because both probes are freed within the frame that is
    // being checked.
    Ref<Probe> a(eng->Find("A")->GetComponent<Probe>());
    Ref<Probe> b(eng->Find("B")->GetComponent<Probe>());
    a->loadNow = "two";
    Journal().clear();
    Frame();
    // The front entry is the one A writes after the call. Had the load happened on the spot, the
    // entry would name "two" and callbacks of the change would stand before it.
    EXPECT_EQ(Journal().front(), "after LoadSceneNow: one") << "the caller's scene lives on to the end of the frame";
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(eng->activeSceneName(), "two");
    EXPECT_NE(eng->Find("C"), nullptr);
}

TEST_F(CoreTest, UpdatesThatDestroyAndMakeObjectsKeepTheFrameInOrder) {
    eng->LoadSceneNow("one");
    Frame();
    Probe* a = eng->Find("A")->GetComponent<Probe>();
    // Both orders are taken by A's next update. B comes after A in the hierarchy and would
    // normally be updated later in the same frame.
    a->destroyName = "B";
    a->spawnName = "Made";
    Journal().clear();
    // Switched on after the first frame, so just the two frames under test add their updates.
    Probe::noteUpdates = true;
    // Frame one gives A's update, B's OnDisable and the new object's Awake and OnEnable. Frame two
    // starts Made before the updates run, then updates A and Made in that order.
    Frame(2);
    Probe::noteUpdates = false;
    // B is dead as soon as A destroys it: no update; the new script starts on the next frame.
    const std::vector<std::string> expected = {"A:Update", "B:OnDisable", "Made:Awake", "Made:OnEnable",
                                               "Made:Start", "A:Update", "Made:Update"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(eng->Find("B"), nullptr);
    // Hidden is the child that remains.
    EXPECT_EQ(eng->Find("A")->childCount(), 1u);
}

TEST_F(CoreTest, ActivationDrivesEnableAndDisable) {
    eng->LoadSceneNow("one");
    // Gets Awake, OnEnable and Start out of the way before the journal is cleared.
    Frame();
    Journal().clear();
    GameObject* a = eng->Find("A");
    // Activity passes down the tree: B's own flag does not change, yet its probe is disabled and
    // enabled together with A's, parent first.
    a->SetActive(false);
    a->SetActive(true);
    // Works on a single script and not on the object, so A's probe is disabled and B's hears
    // nothing.
    a->GetComponent<Probe>()->SetEnabled(false);
    const std::vector<std::string> expected = {"A:OnDisable", "B:OnDisable", "A:OnEnable", "B:OnEnable", "A:OnDisable"};
    EXPECT_EQ(Journal(), expected);
    // One update so far, from the frame at the top; the next frame must leave the count there.
    const int before = a->GetComponent<Probe>()->updates;
    Frame();
    EXPECT_EQ(a->GetComponent<Probe>()->updates, before) << "a disabled script gets no update";
}

TEST_F(CoreTest, AnExceptionEndsOnlyItsOwnCallback) {
    eng->LoadSceneNow("one");
    Probe* a = eng->Find("A")->GetComponent<Probe>();
    Probe* b = eng->Find("B")->GetComponent<Probe>();
    // Stays set, like the lookup name below, so each of the two probes fails in both frames.
    a->throwInUpdate = true;
    b->lookFor = "NoSuchObject";
    // Created last, so its updates show that the frame went on after the failures before it.
    Probe& c = eng->CreateObjectWith<Probe>("Later");
    Frame(2);
    // The probe counts before it throws, so 2 means that its callback was called again in the
    // frame after a failure.
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(c.updates, 2) << "the frame's other updates still ran";
    // Two failing probes in two frames make four errors. Strict mode does not turn them into an
    // exception out of Step.
    EXPECT_EQ(eng->callbackErrors(), 4u);
    EXPECT_TRUE(log.Contains("Probe.Update on \"A\" failed: boom"));
    EXPECT_TRUE(log.Contains("NoSuchObject"));
}

TEST_F(CoreTest, MethodsAreCalledByRegisteredName) {
    Probe& p = eng->CreateObjectWith<Probe>("P");
    EXPECT_TRUE(p.Invoke("Ping"));
    EXPECT_TRUE(p.Invoke("Take", 0.25f));
    EXPECT_EQ(p.pings, 1);
    EXPECT_FLOAT_EQ(p.taken, 0.25f);
    // The name is known but Take needs a float. The mismatch throws instead of calling the method
    // with a made-up value.
    EXPECT_THROW(p.Invoke("Take"), std::invalid_argument) << "wrong argument type";
    EXPECT_THROW(p.Invoke("Pong"), UnknownMethodError) << "strict runs fail loudly";
    // Strict mode is read at the time of the call: the same unknown name that threw above now
    // gives false and a log entry.
    eng->settings().strict = false;
    EXPECT_FALSE(p.Invoke("Pong"));
    EXPECT_TRUE(log.Contains("Unknown method \"Pong\" on Probe"));
}

TEST_F(CoreTest, ComponentsAreCheckedAndUnknownSceneDataIsLogged) {
    GameObject& go = eng->CreateObject("Plain");
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    // GetComponent answers null for a missing component, RequireComponent throws. Callers choose
    // between them by whether the absence is a normal case.
    EXPECT_THROW(go.RequireComponent<Probe>(), MissingComponentError);
    EXPECT_THROW(go.GetChild(0), std::out_of_range);
    // Bad data is logged and stepped over although strict mode is on: X exists, without the
    // component nobody registered.
    eng->LoadSceneNow("broken");
    EXPECT_NE(eng->Find("X"), nullptr);
    EXPECT_TRUE(log.Contains("Unknown component type \"NoSuchThing\""));
    // A scene with no file raises no exception either; the log is where it shows.
    eng->LoadSceneNow("absent");
    EXPECT_TRUE(log.Contains("Missing scene resource \"absent\""));
}

TEST_F(CoreTest, RoutinesResumeAfterTheirTimeUnlessTheOwnerDied) {
    Probe& p = eng->CreateObjectWith<Probe>("P");
    Probe& q = eng->CreateObjectWith<Probe>("Q");
    // The -1 tells a routine that never fired from one that fired on some frame.
    int firedOn = -1, dead = 0;
    // The callback holds the local by reference, so it must not run after this function has
    // returned. It notes the frame it fires on, since a flag alone would not show a wait that is
    // too short.
    eng->WaitSeconds(p, 0.1, [&] { firedOn = static_cast<int>(eng->clock().frameCount()); });
    eng->WaitSeconds(q, 0.1, [&] { ++dead; });
    // Q dies before its wait is over, and the ten frames below are well past the 0.1 s, so a count
    // of 0 means the routine was dropped and not merely late.
    eng->Destroy(&q.gameObject());
    Frame(10);
    EXPECT_EQ(firedOn, 6);
    EXPECT_EQ(dead, 0);
}

TEST_F(CoreTest, ApplicationPauseReachesEveryScript) {
    eng->CreateObjectWith<Probe>("P");
    // Creating P has already written its Awake and OnEnable.
    Journal().clear();
    // No frame is stepped here: the scripts hear of a pause inside the call itself.
    eng->ApplicationPause(true);
    eng->ApplicationPause(false);
    const std::vector<std::string> expected = {"P:Pause", "P:Resume"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(CoreTest, MissingOrDamagedResourcesAreLoggedOnceByPathAndReadAsNull) {
    // JSON that breaks off after the colon, so it cannot be parsed. The templates after it do
    // parse but have the wrong shape, which is logged with a different message.
    Write("Materials/broken.json", "{\"shader\":");
    // Templates that are JSON but not a template (found by fuzzing the loader): each threw.
    Write("Templates/number.json", "42");
    Write("Templates/list.json", "[{\"name\":\"a\"}]");
    Write("Templates/text.json", "\"gameLetter\"");
    Write("Templates/null.json", "null");
    Write("Templates/badname.json", "{\"name\":5,\"children\":[]}");
    Resources& r = eng->resources();
    struct Case {
        const char* what;
        // Wraps loaders with different result types in one bool, so a single loop can check
        // sprites, materials, templates and whole instantiations.
        std::function<bool()> load;  // true when something came back
        const char* logged;
    } cases[] = {
        {"sprite", [&] { return r.LoadSprite("Sprites/nope") != nullptr; }, "Missing sprite resource \"Sprites/nope\""},
        {"material", [&] { return r.LoadMaterial("Materials/nope") != nullptr; }, "Missing material resource \"Materials/nope\""},
        {"template", [&] { return r.LoadTemplate("Templates/nope") != nullptr; }, "Missing template resource \"Templates/nope\""},
        {"damaged material", [&] { return r.LoadMaterial("Materials/broken") != nullptr; }, "Damaged resource \"Materials/broken\""},
        {"path out of the assets", [&] { return r.LoadTemplate("../Templates/tile") != nullptr; }, "\"../Templates/tile\""},
        {"template a number", [&] { return r.LoadTemplate("Templates/number") != nullptr; }, "Damaged template \"Templates/number\": not an object"},
        {"template a list", [&] { return r.LoadTemplate("Templates/list") != nullptr; }, "Damaged template \"Templates/list\": not an object"},
        {"template a text", [&] { return eng->Instantiate("Templates/text") != nullptr; }, "Damaged template \"Templates/text\": not an object"},
        {"template null", [&] { return r.LoadTemplate("Templates/null") != nullptr; }, "Damaged template \"Templates/null\": not an object"},
        {"template named by a number", [&] { return eng->Instantiate("Templates/badname") != nullptr; }, "Damaged template \"Templates/badname\": its name is not a text"},
    };
    for (const auto& c : cases) {
        // Cleared before the pair of loads and not between them, so the count below covers both.
        log.Clear();
        EXPECT_FALSE(c.load()) << c.what;
        // The repeat is the point: the second try must read as null again without adding a second
        // error to the log.
        EXPECT_FALSE(c.load()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what << ": once";
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
}

TEST_F(CoreTest, ATemplateWithDamagedPartsStillBuildsAndSaysWhatItSkipped) {
    // Shapes a damaged template file can take inside its object tree (found by fuzzing: each threw
    // out of Instantiate).
    struct Case {
        const char* what;
        const char* json;
        const char* logged;
        // A list entry that is not an object still takes up a place: for [3,{"name":"c"}] the
        // built object has 2 children, not 1.
        std::size_t children;
    } cases[] = {
        {"component type a number", R"({"name":"T","components":[{"type":60}]})", "Unknown component type \"\"", 0},
        {"component not an object", R"({"name":"T","components":[7]})", "Unknown component type", 0},
        {"components not a list", R"({"name":"T","components":5})", "Bad \"components\" on \"T\": not a list", 0},
        {"child not an object", R"({"name":"T","children":[3,{"name":"c"}]})", "Damaged object under \"T\": not an object", 2},
        {"children not a list", R"({"name":"T","children":"c"})", "Bad \"children\" on \"T\": not a list", 0},
        {"child named by a number", R"({"name":"T","children":[{"name":[1]}]})", "Bad \"name\" on \"GameObject\": not a text", 1},
        {"active not a flag", R"({"name":"T","active":"no"})", "Bad \"active\" on \"T\": not true or false", 0},
        {"tag a number", R"({"name":"T","tag":4})", "", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A path of its own for each case, shape0 to shape7, so that nothing remembered about one
        // file can answer for the next.
        const std::string path = "Templates/shape" + std::to_string(n++);
        Write(path + ".json", c.json);
        log.Clear();
        GameObject* built = eng->Instantiate(path);
        // Stops the test on null, because the checks below read through the pointer.
        ASSERT_NE(built, nullptr) << c.what;
        EXPECT_EQ(built->name(), "T(Clone)") << c.what;
        EXPECT_EQ(built->childCount(), c.children) << c.what;
        // The case with the numeric tag has an empty text here; for it only the build itself is
        // checked.
        if (*c.logged) { EXPECT_TRUE(log.Contains(c.logged)) << c.what; }
        // Steps a frame with the oddly shaped object in the scene, so that a fault that shows only
        // when it runs is caught as well.
        Frame(1);
    }
}

TEST_F(CoreTest, SceneNamesAreCheckedWithoutLoadingOrLogging) {
    // Breaks off after the colon. The loop below does not ask for it, as the last two steps are
    // about its state after a read.
    Write("Scenes/damaged.json", "{\"objects\":");
    eng->LoadSceneNow("one");
    struct Case {
        // The names that must fail include an empty one, one that leaves the scene folder, and
        // "ONE", which differs from a real scene only in case.
        const char* name;
        bool present;
    } cases[] = {{"one", true}, {"two", true}, {"nope", false}, {"", false}, {"../Scenes/one", false}, {"ONE", false}};
    // Drops what loading "one" may have logged, so the line count below belongs to the queries
    // alone.
    log.Clear();
    for (const auto& c : cases) EXPECT_EQ(eng->resources().HasScene(c.name), c.present) << c.name;
    EXPECT_EQ(log.Lines().size(), 0u);
    // A file that was read and found damaged is no scene.
    eng->resources().LoadScene("damaged");
    EXPECT_FALSE(eng->resources().HasScene("damaged"));
}

TEST_F(CoreTest, TheCoreKnowsNothingOfTheUiUntilABuilderInstallsIt) {
    // Canvas is a component of the UI module. With nothing here installing that module, its type
    // name is as unknown to the loader as a misspelt one.
    Write("Scenes/ui.json", R"({"objects":[{"name":"C","components":[{"type":"Canvas"}]}]})");
    eng->LoadSceneNow("ui");
    EXPECT_TRUE(log.Contains("Unknown component type \"Canvas\""));

    // Nor do its sources name the UI module.
    const std::filesystem::path core = std::filesystem::path(__FILE__).parent_path() / "../../core";
    int files = 0;
    // Looks at the entries directly in the folder and does not go down into subfolders. The path
    // is built from this source file's own, so the source tree has to be present when the test
    // runs.
    for (const auto& entry : std::filesystem::directory_iterator(core)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("engine/ui/"), std::string::npos) << entry.path();
        ++files;
    }
    // A wrong path or an almost empty folder would pass the search above without proving anything;
    // this catches that.
    EXPECT_GT(files, 10);
}

TEST_F(CoreTest, TheCameraMapsScreenPointsToWorldPointsAndBack) {
    eng->LoadSceneNow("one");
    Camera& cam = *eng->MainCamera();
    struct Case {
        Vec3 cameraAt;
        // Half the visible height in units. At 5, the 1280 pixels cover 10 units, 128 pixels each,
        // so half the width is 360 / 128 = 2.8125. At 10 a unit is 64 pixels, so 64 pixels above
        // the centre is one unit up.
        float halfHeight;
        Vec2 screen;
        Vec2 world;
    } cases[] = {
        {{0, 0, -10}, 5, {360, 640}, {0, 0}},  // 720x1280: 128 pixels per unit
        {{0, 0, -10}, 5, {0, 0}, {-2.8125f, -5}},
        {{0, 0, -10}, 5, {720, 1280}, {2.8125f, 5}},
        {{1, -2, -10}, 5, {360 + 64, 640}, {1.5f, -2}},
        {{0, 0, -10}, 10, {360, 640 + 64}, {0, 1}},
    };
    for (const auto& c : cases) {
        // Both settings change between cases on one camera, so a mapping kept from the previous
        // case would show up as a wrong point.
        cam.transform().localPosition = c.cameraAt;
        cam.orthographicSize = c.halfHeight;
        const Vec3 w = cam.ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        // Mapping back must return the starting pixel. The tolerance is wider than above because
        // pixels are up to 128 times finer than units.
        const Vec3 back = cam.WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
}

TEST(TransformTest, WorldPositionFollowsTheParentChainAndAnchors) {
    // No resource is loaded here, so the asset folder need not exist.
    Engine eng("/nonexistent");
    GameObject& root = eng.CreateObject("root");
    // With the origin at the rect's centre, a size of 100 by 200 puts the corners at ±50 and ±100.
    root.transform().sizeDelta = {100, 200};
    root.transform().localPosition = {10, 20, 0};
    root.transform().localScale = {2, 2, 1};
    GameObject& child = eng.CreateObject("child", &root);
    // Equal minimum and maximum anchors tie the child to a single point of the parent; x 0 and y 1
    // name its top-left corner.
    child.transform().anchorMin = {0, 1};
    child.transform().anchorMax = {0, 1};
    child.transform().sizeDelta = {10, 10};
    // The position is an offset from the anchor point: -50 + 5 = -45 and 100 - 5 = 95 in the
    // parent's space.
    child.transform().SetAnchoredPosition({5, -5});
    // Anchored to the parent's top-left corner (-50, 100) in parent space.
    EXPECT_EQ(child.transform().localPosition, (Vec3{-45, 95, 0}));
    // The parent's scale applies before its position: 10 + 2 × -45 = -80 and 20 + 2 × 95 = 210.
    EXPECT_EQ(child.transform().position(), (Vec3{10 - 90, 20 + 190, 0}));
    EXPECT_EQ(child.transform().anchoredPosition(), (Vec2{5, -5}));

    // The anchors now span the parent's width of 100, so the size is no longer given by sizeDelta
    // alone. The call below has to arrive at a total width of 60.
    child.transform().anchorMax = {1, 1};
    child.transform().SetSizeWithCurrentAnchors(Transform::Axis::Horizontal, 60);
    EXPECT_FLOAT_EQ(child.transform().rect().width, 60);
    // Takes a world position, so the parent's offset and scale must be undone: the local position
    // becomes (-5, -10).
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-4);
}

}  // namespace

namespace {

TEST(ReparentTest, ADestroyedObjectCannotBeMovedNorTakeChildren) {
    Engine eng("/nonexistent");
    GameObject& parent = eng.CreateObject("parent");
    GameObject& child = eng.CreateObject("child", &parent);
    GameObject& other = eng.CreateObject("other");
    // Kills the child together with its parent; both stay in memory until the step below.
    eng.Destroy(&parent);
    // Moving the dead child out would leave a dead object in the scene for good.
    EXPECT_THROW(child.SetParent(nullptr), DeadReferenceError);
    // The refused move must leave the other object where it was, which the root check at the end
    // relies on.
    EXPECT_THROW(other.SetParent(&parent), DeadReferenceError);
    eng.Step(SecondsToTicks(1.0 / 60));
    // The dead pair is freed by the step, so the one root left is the object that was never
    // destroyed.
    ASSERT_EQ(eng.sceneRoots().size(), 1u);
    EXPECT_EQ(eng.sceneRoots().front().get(), &other);
}

}  // namespace

namespace {

// What is alive: objects at every depth (persistent ones too), running animations and timers,
// and routines waiting; dead objects, ended animations and routines of dead owners do not count.
TEST_F(CoreTest, LiveCountsFollowObjectsAnimationsAndRoutines) {
    eng->LoadSceneNow("one");
    Frame();
    EXPECT_EQ(eng->LiveObjectCount(), 5u);  // Camera, A, Hidden, Deep, B
    EXPECT_EQ(eng->RunningTweenCount(), 0u);
    EXPECT_EQ(eng->PendingRoutineCount(), 0u);

    GameObject& kept = eng->CreateObject("Kept");
    eng->DontDestroyOnLoad(kept);
    Probe& probe = kept.AddComponent<Probe>();
    // A timer counts as a running animation, so with the value animation on B the count is 2.
    Tweens::Timer(kept, 0.5, "Ping");
    Tweens::ValueTo(eng->FindRequired("B"), {{"from", 0.0f}, {"to", 1.0f}, {"time", 1.0f}});
    // Two waits of different lengths with different owners: the short one ends by itself, the long
    // one only because B goes with its scene.
    eng->WaitSeconds(probe, 0.25, [] {});
    eng->WaitSeconds(eng->FindRequired("B").RequireComponent<Probe>(), 2, [] {});
    EXPECT_EQ(eng->LiveObjectCount(), 6u);
    EXPECT_EQ(eng->RunningTweenCount(), 2u);
    EXPECT_EQ(eng->PendingRoutineCount(), 2u);

    // 20 frames are past the 0.25 s wait but short of the 0.5 s timer.
    Frame(20);  // 0.33 s: the short routine has run
    EXPECT_EQ(eng->PendingRoutineCount(), 1u);
    // 32 frames in all, about 0.53 s: the timer is over, while B's animation of 1 s still runs.
    Frame(12);  // the timer has ended
    EXPECT_EQ(eng->RunningTweenCount(), 1u);

    eng->LoadSceneNow("two");  // B, its animation and its routine go with the scene
    Frame();
    EXPECT_EQ(eng->LiveObjectCount(), 2u);  // C and Kept
    EXPECT_EQ(eng->RunningTweenCount(), 0u);
    EXPECT_EQ(eng->PendingRoutineCount(), 0u);
    eng->Destroy(&kept);
    // No frame is stepped after the destroy: a dead object leaves the count at once, before it is
    // freed.
    EXPECT_EQ(eng->LiveObjectCount(), 1u);
}

}  // namespace
