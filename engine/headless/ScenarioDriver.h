#pragma once
// Drives the game like a player on the headless backend: taps and drags on objects found by
// name, keys held for some frames, frames stepped one at a time, and what the screen shows.
// Every action steps the frames it needs, so its effect is visible when it returns.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {

class ScenarioDriver {
public:
    static constexpr int kFinger = 0;

    ScenarioDriver(Engine& engine, Ticks frameTicks);

    // --- frames. Once the game has asked to quit, no further frame runs.
    // Returns how many frames ran.
    int StepFrames(int frames = 1);
    // Steps until `condition` holds (tested before each frame); false when it still does not
    // hold after `maxFrames` frames (or the game quit).
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    std::int64_t frame() const { return frames_; }
    // How one frame is run; empty: one engine step of the frame time. A run that also draws
    // (through a real renderer) steps the engine itself and draws.
    void SetFrameRunner(std::function<void()> runner) { runner_ = std::move(runner); }

    // --- touches, one finger. Each step below runs one frame after its event.
    // Press, then release on the next frame: 2 frames.
    void Tap(std::string_view name);
    void Tap(const GameObject& object);
    void TapAt(Vec2 screen);
    void Press(std::string_view name);
    void Press(const GameObject& object);
    void PressAt(Vec2 screen);
    void MoveTo(Vec2 screen);
    // Lifts the finger where it is (or at `screen`).
    void Release();
    void ReleaseAt(Vec2 screen);
    // Down on `from`, `frames` moves ending on `to`, then up: frames + 2 frames.
    void Drag(std::string_view from, std::string_view to, int frames);
    void DragBy(std::string_view name, Vec2 screenOffset, int frames);
    void DragPoints(Vec2 from, Vec2 to, int frames);
    bool fingerDown() const { return fingerDown_; }

    // --- keys. The key goes down and stays down for `frames` frames, with the system's key
    // repeat arriving before each later frame; its release shows on the next frame stepped.
    void PressKey(Key key, int frames = 1);
    void HoldKey(Key key);
    void RepeatKey(Key key);
    void ReleaseKey(Key key);

    // --- what the screen shows. Names are exact; only active objects are found.
    GameObject* Find(std::string_view name) const;
    // Throws ScenarioError naming the object when it is not there.
    GameObject& Require(std::string_view name) const;
    // Every active object of that name, in hierarchy order (depth-first, scene before
    // persistent objects), as Find meets them.
    std::vector<GameObject*> FindAll(std::string_view name) const;
    // The k-th of FindAll (from 0); throws ScenarioError when there are fewer.
    GameObject& RequireNth(std::string_view name, int k) const;
    // Centre of the object's UI rectangle (its position when it has none) in screen pixels,
    // through its canvas's camera, else the main camera.
    Vec2 ScreenPointOf(std::string_view name) const;
    Vec2 ScreenPointOf(const GameObject& object) const;
    // The label on the object (or, failing that, below it).
    std::string Text(std::string_view name) const;
    std::string Text(const GameObject& object) const;
    // The colour of the object's image, else of its label or other drawn element.
    Color ColorOf(std::string_view name) const;
    Color ColorOf(const GameObject& object) const;
    // The colour of the label on the object (or, failing that, below it).
    Color TextColorOf(const GameObject& object) const;
    // The sprite path of the object's image ("" when it draws none).
    std::string SpriteOf(std::string_view name) const;
    std::string SpriteOf(const GameObject& object) const;
    // The material path of the object's image ("" for default drawing).
    std::string MaterialOf(const GameObject& object) const;
    // Names of the objects the UI hit test finds at a screen point, top-most first.
    std::vector<std::string> HitsAt(Vec2 screen) const;

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    Ticks frameTicks_;
    std::int64_t frames_ = 0;
    std::function<void()> runner_;
    bool fingerDown_ = false;
    Vec2 fingerAt_{};
};

}  // namespace engine
