/*
 * Turns scripted player actions into input events and engine frames, and reads the resulting scene
 * back as plain values. An action by name goes through Require to an object, through ScreenPointOf
 * to a pixel, and then to PressAt, MoveTo or ReleaseAt, which send the event and run one frame.
 * Every frame passes through StepFrames, which counts it and stops once the game quits. The
 * finger's state and last position are kept between calls, so presses and releases must alternate.
 * A step that cannot be carried out throws ScenarioError.
 */
#include "engine/headless/ScenarioDriver.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/headless/ScenarioError.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ScenarioDriver::ScenarioDriver(Engine& engine, Ticks frameTicks) : engine_(engine), frameTicks_(frameTicks) {}

// A result below `frames` means the game asked to quit; zero or a negative count runs nothing.
int ScenarioDriver::StepFrames(int frames) {
    int ran = 0;
    for (; ran < frames && !engine_.quitRequested(); ++ran) {
        if (runner_)
            runner_();
        else
            engine_.Step(frameTicks_);
        // A custom runner's call counts as one frame, whatever it does inside.
        ++frames_;
    }
    return ran;
}

bool ScenarioDriver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        // No frame ran, so the game has quit and waiting longer cannot change the answer.
        if (StepFrames(1) == 0) return false;
    }
    // Tests the state left by the last frame. With maxFrames 3 the condition is tested up to four
    // times, around three frames; with 0 it is tested once and nothing runs.
    return condition();
}

// --- touches

void ScenarioDriver::Tap(std::string_view name) { TapAt(ScreenPointOf(name)); }

void ScenarioDriver::Tap(const GameObject& object) { TapAt(ScreenPointOf(object)); }

void ScenarioDriver::Press(const GameObject& object) { PressAt(ScreenPointOf(object)); }

// The point is fixed before the press, so an object that moves during the pressed frame is
// released at its old place.
void ScenarioDriver::TapAt(Vec2 screen) {
    PressAt(screen);
    Release();
}

void ScenarioDriver::Press(std::string_view name) { PressAt(ScreenPointOf(name)); }

void ScenarioDriver::PressAt(Vec2 screen) {
    // Checked before any event is sent, so a refused press leaves the input and the driver
    // unchanged.
    if (fingerDown_) throw ScenarioError("the finger is already down; release it before pressing again");
    engine_.input().PointerDown(kFinger, screen);
    // The driver's state is updated before the frame runs, so it agrees with the event already
    // sent even if the frame throws.
    fingerDown_ = true;
    fingerAt_ = screen;
    StepFrames(1);
}

void ScenarioDriver::MoveTo(Vec2 screen) {
    if (!fingerDown_) throw ScenarioError("the finger is not down; press before moving");
    engine_.input().PointerMove(kFinger, screen);
    fingerAt_ = screen;
    StepFrames(1);
}

void ScenarioDriver::Release() { ReleaseAt(fingerAt_); }

// The up event carries the position itself; no move to `screen` is sent first.
void ScenarioDriver::ReleaseAt(Vec2 screen) {
    if (!fingerDown_) throw ScenarioError("the finger is not down; nothing to release");
    engine_.input().PointerUp(kFinger, screen);
    fingerDown_ = false;
    fingerAt_ = screen;
    StepFrames(1);
}

void ScenarioDriver::Drag(std::string_view from, std::string_view to, int frames) {
    // Both points are taken before the finger goes down, so a target that shifts in response to
    // the drag is not followed.
    DragPoints(ScreenPointOf(from), ScreenPointOf(to), frames);
}

void ScenarioDriver::DragBy(std::string_view name, Vec2 screenOffset, int frames) {
    const Vec2 from = ScreenPointOf(name);
    DragPoints(from, {from.x + screenOffset.x, from.y + screenOffset.y}, frames);
}

void ScenarioDriver::DragPoints(Vec2 from, Vec2 to, int frames) {
    // Zero or negative counts still make one move, which also keeps the division below valid.
    frames = std::max(frames, 1);
    PressAt(from);
    // Starts at 1 because the press already covered `from`. Going from x = 100 to 300 in 4 frames
    // moves to 150, 200, 250 and 300, so the last move lands on the target before the release.
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    ReleaseAt(to);
}

// --- keys

void ScenarioDriver::PressKey(Key key, int frames) {
    // For frames = 3 the sequence is down, step, repeat, step, repeat, step, up. A count below 1
    // still runs one frame.
    HoldKey(key);
    StepFrames(1);
    for (int i = 1; i < frames; ++i) {
        RepeatKey(key);
        StepFrames(1);
    }
    ReleaseKey(key);
}

// These three only queue the event and run no frame; the flag tells a first press from a repeat.
void ScenarioDriver::HoldKey(Key key) { engine_.input().KeyDown(key, false); }
void ScenarioDriver::RepeatKey(Key key) { engine_.input().KeyDown(key, true); }
void ScenarioDriver::ReleaseKey(Key key) { engine_.input().KeyUp(key); }

// --- queries

GameObject* ScenarioDriver::Find(std::string_view name) const { return engine_.Find(name); }

GameObject& ScenarioDriver::Require(std::string_view name) const {
    GameObject* go = engine_.Find(name);
    if (!go) throw ScenarioError("no active object named \"" + std::string(name) + "\"");
    return *go;
}

std::vector<GameObject*> ScenarioDriver::FindAll(std::string_view name) const {
    std::vector<GameObject*> found;
    engine_.VisitActive([&](GameObject& go) {
        if (go.name() == name) found.push_back(&go);
        // Returning true keeps the walk going, so later objects of the same name are collected
        // too.
        return true;
    });
    return found;
}

GameObject& ScenarioDriver::RequireNth(std::string_view name, int k) const {
    const std::vector<GameObject*> all = FindAll(name);
    // The sign is tested first, because a negative k cast to size_t would turn into a huge index.
    if (k < 0 || static_cast<std::size_t>(k) >= all.size())
        throw ScenarioError("no active object \"" + std::string(name) + "\" number " + std::to_string(k) + " (there are " +
                            std::to_string(all.size()) + ")");
    return *all[static_cast<std::size_t>(k)];
}

Vec2 ScenarioDriver::ScreenPointOf(std::string_view name) const { return ScreenPointOf(Require(name)); }

Vec2 ScenarioDriver::ScreenPointOf(const GameObject& object) const {
    const Transform& t = object.transform();
    Vec3 corners[4];
    t.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle whatever the pivot:
    // (10, 20) and (110, 60) give (60, 40). The depth comes from the object's own position.
    const Vec3 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, t.position().z};
    // An object on a canvas must use that canvas's mapping, which need not match the main
    // camera's.
    if (const Canvas* canvas = Canvas::Of(object)) return canvas->WorldToScreen(centre);
    if (const Camera* camera = engine_.MainCamera()) {
        const Vec3 s = camera->WorldToScreenPoint(centre);
        return {s.x, s.y};
    }
    throw ScenarioError("no camera shows \"" + object.name() + "\"");
}

namespace {
// Prefers a label on the object itself, so a caption on a child does not hide it.
const engine::Text& LabelOf(const GameObject& go) {
    const engine::Text* label = go.GetComponent<engine::Text>();
    if (!label) label = go.GetComponentInChildren<engine::Text>();
    if (!label) throw ScenarioError("\"" + go.name() + "\" has no text label");
    return *label;
}

const Image& ImageOf(const GameObject& go) {
    const Image* image = go.GetComponent<Image>();
    if (!image) throw ScenarioError("\"" + go.name() + "\" has no image");
    return *image;
}
}  // namespace

std::string ScenarioDriver::Text(std::string_view name) const { return Text(Require(name)); }

std::string ScenarioDriver::Text(const GameObject& object) const { return LabelOf(object).text; }

Color ScenarioDriver::ColorOf(std::string_view name) const { return ColorOf(Require(name)); }

Color ScenarioDriver::ColorOf(const GameObject& go) const {
    // Image is asked for first, so it wins when the object also carries another Graphic.
    if (const Image* image = go.GetComponent<Image>()) return image->color;
    if (const Graphic* graphic = go.GetComponent<Graphic>()) return graphic->color;
    throw ScenarioError("\"" + go.name() + "\" draws nothing that has a colour");
}

Color ScenarioDriver::TextColorOf(const GameObject& object) const { return LabelOf(object).color; }

std::string ScenarioDriver::SpriteOf(std::string_view name) const { return SpriteOf(Require(name)); }

std::string ScenarioDriver::SpriteOf(const GameObject& object) const {
    const Image& image = ImageOf(object);
    // An image without a sprite gives an empty string, while an object without an image has
    // already thrown in ImageOf; MaterialOf draws the same line.
    return image.sprite ? image.sprite->path : std::string();
}

std::string ScenarioDriver::MaterialOf(const GameObject& object) const {
    const Image& image = ImageOf(object);
    return image.material ? image.material->path : std::string();
}

std::vector<std::string> ScenarioDriver::HitsAt(Vec2 screen) const {
    std::vector<std::string> names;
    for (const RaycastResult& hit : UiSystem::Of(engine_).RaycastAll(engine_, screen))
        if (hit.gameObject) names.push_back(hit.gameObject->name());
    return names;
}

}  // namespace engine
