// Every UI component type read from scene data, and particle effect timing.

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiEventBinding.h"

namespace uitest {
namespace {

// Adds nothing to UiWorld. GoogleTest makes a new fixture for each test, so the engine, asset
// folder and log start fresh per test, but they are shared by the cases looped over inside one.
class SceneDataTest : public UiWorld {};

// Runs a table of cases: each loads a scene holding one component on object "E", then hands that
// object to the case's own check. To cover a new field, add it to the JSON and to the check beside
// it.
TEST_F(SceneDataTest, EachComponentTypeReadsItsFields) {
    struct Case {
        const char* what;
        // JSON of a single component; the loop below puts it into the components array of "E".
        std::string component;
        std::function<void(GameObject&)> check;
    };
    // Cases differ in the type name as well as in fields: "RectMask" and "Mask" must both build a
    // RectMask, and "RichText" builds a Text of another kind.
    const std::vector<Case> cases = {
        {"image", R"({"type":"Image","sprite":"Sprites/dot","color":"ff000080","material":"Materials/Tint",
            "raycastTarget":false,"imageType":"filled","fillMethod":"radial360","fillOrigin":"top",
            "fillClockwise":false,"fillAmount":0.25,"preserveAspect":true})",
         [](GameObject& go) {
             const Image& i = go.RequireComponent<Image>();
             // An ASSERT inside a lambda returns from that lambda only. It keeps the next line
             // from reading through a null pointer, and the loop still goes on to the next case.
             ASSERT_NE(i.sprite, nullptr);
             EXPECT_EQ(i.sprite->path, "Sprites/dot");
             EXPECT_NEAR(i.color.r, 1, 1e-6);
             // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
             EXPECT_NEAR(i.color.a, 128 / 255.0, 1e-6);
             ASSERT_NE(i.material, nullptr);
             // The shader name comes from the Materials/Tint.json that SetUp writes, so this shows
             // the file was read and not just its path kept.
             EXPECT_EQ(i.material->shader, "tinted");
             EXPECT_FALSE(i.raycastTarget);
             EXPECT_EQ(i.type, ImageType::Filled);
             EXPECT_EQ(i.fillMethod, FillMethod::Radial360);
             EXPECT_EQ(i.fillOrigin, FillOrigin::Top);
             EXPECT_FALSE(i.fillClockwise);
             EXPECT_FLOAT_EQ(i.fillAmount, 0.25f);
             EXPECT_TRUE(i.preserveAspect);
         }},
        {"image defaults", R"({"type":"Image"})",
         [](GameObject& go) {
             const Image& i = go.RequireComponent<Image>();
             EXPECT_EQ(i.sprite, nullptr);
             EXPECT_EQ(i.material, nullptr);
             EXPECT_TRUE(i.raycastTarget);
             EXPECT_EQ(i.color, Color::White());
             EXPECT_EQ(i.type, ImageType::Simple);
             EXPECT_FLOAT_EQ(i.fillAmount, 1);
         }},
        {"vertical fill starts at the bottom", R"({"type":"Image","imageType":"filled","fillMethod":"vertical","fillAmount":7})",
         [](GameObject& go) {
             const Image& i = go.RequireComponent<Image>();
             // The JSON names no fillOrigin, so this is the default that goes with a vertical
             // fill.
             EXPECT_EQ(i.fillOrigin, FillOrigin::Bottom);
             EXPECT_FLOAT_EQ(i.fillAmount, 1) << "clamped";
         }},
        {"plain text", R"({"type":"Text","text":"Level {0}","color":[0,0,1],"fontSize":40,"alignment":"upperLeft",
            "wrap":false,"bold":true,"lineSpacing":1.5,"font":"DejaVu Sans","raycastTarget":true})",
         [](GameObject& go) {
             const Text& t = go.RequireComponent<Text>();
             EXPECT_EQ(t.kind, TextKind::Plain);
             EXPECT_EQ(t.TypeName(), "Text");
             EXPECT_EQ(t.text, "Level {0}");
             // A colour may also be an array of numbers; with three of them the alpha is 1.
             EXPECT_EQ(t.color, (Color{0, 0, 1, 1}));
             EXPECT_EQ(t.fontSize, 40);
             EXPECT_EQ(t.alignment, TextAnchor::UpperLeft);
             EXPECT_FALSE(t.wrap);
             EXPECT_TRUE(t.bold);
             EXPECT_FLOAT_EQ(t.lineSpacing, 1.5f);
             EXPECT_EQ(t.font, "DejaVu Sans");
             EXPECT_TRUE(t.raycastTarget);
         }},
        {"rich text by type", R"({"type":"RichText","text":"a\nb"})",
         [](GameObject& go) {
             // Rich text is found as a Text too; only kind and TypeName tell the two apart.
             const Text& t = go.RequireComponent<Text>();
             EXPECT_EQ(t.kind, TextKind::Rich);
             EXPECT_EQ(t.TypeName(), "RichText");
             // In the raw literal the backslash and n reach the JSON parser as an escape, so the
             // text must hold a real line break here.
             EXPECT_EQ(t.text, "a\nb");
             EXPECT_FALSE(t.raycastTarget) << "texts do not catch touches unless asked";
         }},
        {"rich text by kind", R"({"type":"Text","kind":"rich"})",
         [](GameObject& go) { EXPECT_EQ(go.RequireComponent<Text>().kind, TextKind::Rich); }},
        {"canvas", R"({"type":"Canvas","sortingOrder":50,"overrideSorting":true,"camera":"Main Camera",
            "referenceResolution":[640,960],"match":1,"planeDistance":3})",
         [](GameObject& go) {
             Canvas& c = go.RequireComponent<Canvas>();
             EXPECT_EQ(c.sortingOrder, 50);
             EXPECT_TRUE(c.overrideSorting);
             EXPECT_EQ(c.referenceResolution, (Vec2{640, 960}));
             EXPECT_FLOAT_EQ(c.matchWidthOrHeight, 1);
             EXPECT_FLOAT_EQ(c.planeDistance, 3);
             EXPECT_EQ(c.camera(), go.engine().MainCamera());
             // With match 1 only the heights count: the screen's 1280 over the reference 960 gives
             // 1.333. The widths would give 720 / 640 = 1.125.
             EXPECT_FLOAT_EQ(c.scaleFactor(), 1280.0f / 960);
         }},
        {"canvas with a camera that is not there", R"({"type":"Canvas","camera":"Nobody"})",
         [](GameObject& go) { EXPECT_EQ(go.RequireComponent<Canvas>().camera(), nullptr); }},
        {"rect mask", R"({"type":"RectMask"})", [](GameObject& go) { EXPECT_NE(go.GetComponent<RectMask>(), nullptr); }},
        {"mask", R"({"type":"Mask"})", [](GameObject& go) { EXPECT_NE(go.GetComponent<RectMask>(), nullptr); }},
        {"particle effect", R"({"type":"ParticleEffect","sprite":"Sprites/dot","duration":3,"loop":true,"rate":20,
            "lifetime":2,"speed":80,"spread":10,"startSize":5,"endSize":50,"startColor":"ffffff","endColor":"ffffff00",
            "seed":7,"playOnAwake":true})",
         [](GameObject& go) {
             const ParticleEffect& p = go.RequireComponent<ParticleEffect>();
             ASSERT_NE(p.sprite, nullptr);
             EXPECT_FLOAT_EQ(p.duration, 3);
             EXPECT_TRUE(p.loop);
             EXPECT_FLOAT_EQ(p.rate, 20);
             EXPECT_FLOAT_EQ(p.lifetime, 2);
             EXPECT_FLOAT_EQ(p.speed, 80);
             EXPECT_FLOAT_EQ(p.spread, 10);
             EXPECT_FLOAT_EQ(p.startSize, 5);
             EXPECT_FLOAT_EQ(p.endSize, 50);
             // Eight digits again, ending in 00: white with alpha 0, so the effect fades out over
             // a particle's life.
             EXPECT_EQ(p.endColor, (Color{1, 1, 1, 0}));
             EXPECT_EQ(p.seed, 7u);
             // No frame is stepped between loading and this check, so the effect must have been
             // started by the load itself.
             EXPECT_TRUE(p.isPlaying()) << "plays on awake";
             EXPECT_FALSE(p.raycastTarget);
         }},
        {"event binding", R"({"type":"UiEventBinding","press":{"object":"Receiver","script":"Counter","method":"Down","argument":2},
            "release":"Up"})",
         [](GameObject& go) {
             const UiEventBinding& b = go.RequireComponent<UiEventBinding>();
             EXPECT_EQ(b.press.objectName, "Receiver");
             EXPECT_EQ(b.press.script, "Counter");
             EXPECT_EQ(b.press.method, "Down");
             // The JSON number 2 must be held as a float: std::get throws if the variant holds
             // another alternative.
             EXPECT_EQ(std::get<float>(b.press.argument), 2);
             // The release event is written as a bare string, which gives the method alone and
             // leaves the object name empty.
             EXPECT_TRUE(b.release.objectName.empty());
             EXPECT_EQ(b.release.method, "Up");
         }},
        {"scroll view", R"({"type":"ScrollView","horizontal":true,"vertical":false,"inertia":false,
            "decelerationRate":0.5,"dragThreshold":4,"content":"Inner"})",
         [](GameObject& go) {
             ScrollView& s = go.RequireComponent<ScrollView>();
             EXPECT_TRUE(s.horizontal);
             EXPECT_FALSE(s.vertical);
             EXPECT_FALSE(s.inertia);
             EXPECT_FLOAT_EQ(s.decelerationRate, 0.5f);
             EXPECT_FLOAT_EQ(s.dragThreshold, 4);
             EXPECT_EQ(s.content(), go.FindChild("Inner"));
             // No viewport is named in this case, so the scroll view's own object serves as one.
             EXPECT_EQ(s.viewport(), &go);
         }},
        {"list view", R"({"type":"ListView","rowTemplate":"Templates/Row","spacing":2,"paddingTop":3,
            "paddingBottom":4,"lookAhead":55,"viewport":"Inner"})",
         [](GameObject& go) {
             ListView& l = go.RequireComponent<ListView>();
             EXPECT_EQ(l.rowTemplate, "Templates/Row");
             EXPECT_FLOAT_EQ(l.spacing, 2);
             EXPECT_FLOAT_EQ(l.paddingTop, 3);
             EXPECT_FLOAT_EQ(l.paddingBottom, 4);
             EXPECT_FLOAT_EQ(l.lookAhead, 55);
             EXPECT_TRUE(l.vertical);
             EXPECT_EQ(l.viewport(), go.FindChild("Inner"));
             EXPECT_EQ(l.content(), go.FindChild("Container")) << "a list's content is named Container";
         }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas, so a failure message would not say which case it belongs
        // to without this trace.
        SCOPED_TRACE(c.what);
        // Every case gets the same child tree, E > Inner > Container, because the scroll view and
        // list view cases refer to those objects by name.
        const std::string object = R"({"name":"E","components":[)" + c.component +
                                   R"(],"children":[{"name":"Inner","children":[{"name":"Container"}]}]})";
        // A canvas is tested as a root canvas; everything else lives under one.
        const bool isCanvas = c.component.find("\"Canvas\"") != std::string::npos;
        LoadObjects(isCanvas ? object : CanvasJson("C", "", object));
        // The log is not cleared between cases, so an error from one case also fails this check in
        // those after it. The canvas whose camera does not exist passes through here as well: it
        // must load without logging an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        c.check(Obj("E"));
    }
}

// Loads one faulty component per case and looks for its message in the log. The load has to carry
// on past the fault, since the object is looked up afterwards.
TEST_F(SceneDataTest, BadFieldsAreReportedWithTheObjectName) {
    struct Case {
        const char* component;
        // Text that the log must contain. The out-of-range cases include 1e300 and
        // 18446744073709551615, which is 2^64 - 1 and too large for any signed 64-bit integer.
        const char* logged;
    } cases[] = {
        {R"({"type":"Image","fillMethod":"spiral"})", "unknown fillMethod \"spiral\""},
        {R"({"type":"Text","alignment":"sideways"})", "unknown alignment \"sideways\""},
        {R"({"type":"Image","color":"zz"})", "Bad Image data on \"E\""},
        {R"({"type":"Image","sprite":"Sprites/none"})", "Sprites/none"},
        {R"({"type":"Canvas","referenceResolution":[1]})", "Bad Canvas data on \"E\""},
        // Whole numbers out of their type's range are refused rather than cast.
        {R"({"type":"Text","fontSize":1e300})", "fontSize must be a whole number from 0 to 4096, not 1e+300"},
        {R"({"type":"Text","fontSize":-1})", "fontSize must be a whole number"},
        {R"({"type":"Text","fontSize":"big"})", "fontSize must be a whole number"},
        {R"({"type":"Canvas","sortingOrder":-9e99})", "sortingOrder must be a whole number"},
        {R"({"type":"Canvas","sortingOrder":18446744073709551615})", "sortingOrder must be a whole number"},
        {R"({"type":"ParticleEffect","seed":-3})", "seed must be a whole number"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same words, such as "fontSize must be a whole number". Without
        // clearing, a message left by an earlier case would let a later one pass.
        log.Clear();
        LoadObjects(CanvasJson("C", "", R"({"name":"E","components":[)" + std::string(c.component) + "]}"));
        EXPECT_TRUE(log.Contains(c.logged)) << c.component;
        EXPECT_NE(eng->Find("E"), nullptr) << "the object is still built";
    }
}

// Two images naming the same material path get one material object, so a colour set through one
// shows on the other.
TEST_F(SceneDataTest, MaterialsAreSharedByEveryImageThatUsesThem) {
    LoadObjects(CanvasJson("C", "", Box("A", 0, 0, 1, 1, R"({"type":"Image","material":"Materials/Tint"})") + "," +
                                        Box("B", 0, 0, 1, 1, R"({"type":"Image","material":"Materials/Tint"})")));
    Image& a = *Obj("A").GetComponent<Image>();
    Image& b = *Obj("B").GetComponent<Image>();
    ASSERT_EQ(a.material, b.material);
    // The file gives _NewColor as red, so reading green through the other image can only come from
    // this call.
    a.material->SetColor("_NewColor", Color{0, 1, 0, 1});
    EXPECT_EQ(b.material->GetColor("_NewColor"), (Color{0, 1, 0, 1}));
    b.SetMaterial("");
    EXPECT_EQ(b.material, nullptr) << "back to the default drawing";
}

// Steps the engine by whole frames of 1/60 s, so each expected time is a frame count divided by
// 60.
TEST_F(SceneDataTest, ParticleEffectsRunOnTheFrameClock) {
    // Emission lasts 1 s and a particle 0.5 s, so the last particles are gone about 1.5 s after
    // Play. The effect is not told to play on awake.
    LoadObjects(CanvasJson("C", "", R"({"name":"Smoke","components":[{"type":"ParticleEffect","duration":1,"lifetime":0.5}]})"));
    ParticleEffect& smoke = *Obj("Smoke").GetComponent<ParticleEffect>();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_FALSE(smoke.isAlive());
    Frame(10);
    EXPECT_FLOAT_EQ(smoke.time(), 0) << "nothing runs before Play";
    smoke.Play();
    Frame(30);
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_NEAR(smoke.time(), 0.5, 1e-4);
    // 61 frames since Play, about 1.017 s: past the duration, but within the 0.5 s that the last
    // particles live on.
    Frame(31);
    EXPECT_FALSE(smoke.isPlaying()) << "emission ends after its duration";
    EXPECT_TRUE(smoke.isAlive()) << "its last particles still show";
    // 91 frames in all, about 1.517 s, which is past 1 + 0.5.
    Frame(30);
    EXPECT_FALSE(smoke.isAlive());

    smoke.Play();
    Frame(6);
    smoke.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    // Stopped after 6 frames, 6 / 60 = 0.1 s.
    EXPECT_NEAR(smoke.stopTime(), 0.1, 1e-4);
    smoke.loop = true;
    smoke.Play();
    // 90 frames are 1.5 s, so the 1 s effect passes its end once while looping.
    Frame(90);
    EXPECT_TRUE(smoke.isPlaying()) << "a looping effect goes on";
    // The test has called Play three times, and the loop has gone round once since the last call.
    EXPECT_EQ(smoke.playCount(), 4);
    // Takes effect at once: no frame is stepped before the check.
    smoke.Clear();
    EXPECT_FALSE(smoke.isAlive());
}

// Checks that the set of things updated each frame follows changes to the object tree made after
// loading.
TEST_F(SceneDataTest, FrameStepsFollowObjectsMadeMovedShownAndHiddenAtRunTime) {
    LoadObjects(CanvasJson("C", "", "") + "," + CanvasJson("Other", "", ""));
    // One frame runs before the effect exists, so the engine is already under way when it is
    // added.
    Frame();
    // An effect added while running takes part from the next frame.
    GameObject& holder = eng->CreateObject("Smoke", &Obj("C"));
    ParticleEffect& smoke = holder.AddComponent<ParticleEffect>();
    smoke.loop = true;
    smoke.Play();
    // The steps run in order and each starts from the state the one before left. In the last one
    // canvas "C" is still hidden, so the effect runs again only because its object has left it.
    const struct {
        const char* what;
        std::function<void()> change;
        bool runs;
    } steps[] = {
        {"added", [] {}, true},
        {"its object hidden", [&] { holder.SetActive(false); }, false},
        {"shown again", [&] { holder.SetActive(true); }, true},
        {"disabled", [&] { smoke.SetEnabled(false); }, false},
        {"enabled", [&] { smoke.SetEnabled(true); }, true},
        {"its canvas hidden", [&] { Obj("C").SetActive(false); }, false},
        {"moved under a shown canvas", [&] { holder.SetParent(&Obj("Other")); }, true},
    };
    for (const auto& s : steps) {
        s.change();
        // Read after the change, so the difference covers just the 6 frames that follow: 0.1 s if
        // the effect runs, 0 if it is held.
        const float before = smoke.time();
        Frame(6);
        EXPECT_NEAR(smoke.time() - before, s.runs ? 0.1f : 0.0f, 1e-4f) << s.what;
    }

    // A canvas made while running is laid out for the screen; one moved under another canvas
    // is no longer a root and keeps its own scale.
    GameObject& late = eng->CreateObject("Late");
    Canvas& lateCanvas = late.AddComponent<Canvas>();
    // Doubles both sides of the 720x1280 screen; the next frame has to lay out the canvases for
    // the new size.
    eng->settings().screenWidth = 1440;
    eng->settings().screenHeight = 2560;
    Frame();
    EXPECT_EQ(late.transform().sizeDelta, lateCanvas.canvasSize());
    // Both are root canvases on the same screen, so the one made at run time must end with the
    // same scale as the loaded one.
    EXPECT_EQ(late.transform().localScale, Obj("Other").transform().localScale);
    late.SetParent(&Obj("Other"));
    // Set by hand after the move. If Late were still laid out as a root, the next frame would
    // write the screen's scale over it.
    late.transform().localScale = {1, 1, 1};
    Frame();
    EXPECT_EQ(late.transform().localScale, Vec3(1, 1, 1));
}

}  // namespace
}  // namespace uitest
