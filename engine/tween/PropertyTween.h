#pragma once
// One animation of its object: a value handed to a callback, the position, the scale, or a
// punch of either; with a delay, an ease and callbacks named by method.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

class PropertyTween : public Tween {
public:
    enum class Kind { Value, Move, Scale, PunchPosition, PunchScale };

    // A method called by name on the first script of the receiving object that registered
    // it; the receiver is the animation's own object unless a target is given.
    struct Callback {
        std::string method;
        Ref<GameObject> target;  // empty: the animation's own object
        bool hasTarget = false;

        bool empty() const { return method.empty(); }

        // The script and method found by the last call, reused while that script lives.
        Ref<Script> receiver;
        const std::function<void(Script&, const Value&)>* bound = nullptr;
    };

    struct Settings {
        Kind kind = Kind::Value;
        Ticks delay = 0;
        Ticks duration = 0;
        Ease ease = Ease::Linear;
        bool local = false;  // Move and PunchPosition: local or world position

        // Value: both set, of the same alternative.
        Value from;
        Value to;
        // Move and Scale: the end; none makes a timer that writes nothing. `start` is fixed by
        // the From forms; otherwise the property is read when the delay has elapsed.
        std::optional<Vec3> start;
        std::optional<Vec3> end;
        // Punches: the largest swing away from the start, per axis.
        Vec3 amount{};

        Callback onStart;
        Callback onUpdate;
        Callback onComplete;
    };

    // `host` is where the animation will run; it is read for the current frame only.
    PropertyTween(GameObject& host, Settings settings);

    bool Advance(GameObject& host, Ticks delta) override;

    const Settings& settings() const { return settings_; }
    bool begun() const { return begun_; }
    Ticks elapsed() const { return elapsed_; }

    // Calls `method` on the first script of `receiver` that registered it, inside the engine's
    // guard. With no such script the call takes the unknown-method path: logged, and thrown
    // when the engine runs strict.
    static void Deliver(GameObject& receiver, const std::string& method, const Value& value);

private:
    // Deliver, remembering the receiving script for the next calls.
    static void Deliver(GameObject& receiver, Callback& callback, const Value& value);
    bool TargetsAlive() const;
    bool StillRunning(const GameObject& host) const;
    void Begin(GameObject& host);
    // Writes the property (or computes the value) at progress t, or exactly the end value.
    Value Apply(GameObject& host, float t, bool last);
    Vec3 ReadProperty(const GameObject& host) const;
    void WriteProperty(GameObject& host, Vec3 v) const;
    void Call(GameObject& host, Callback& callback, const Value& value);

    Settings settings_;
    std::int64_t createdFrame_ = 0;
    Ticks elapsed_ = 0;
    bool begun_ = false;
    Vec3 base_{};  // Move/Scale start, punch rest value
};

}  // namespace engine
