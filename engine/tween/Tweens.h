#pragma once
// Starting animations and timers on an object. Each runs on its host object, dies with it,
// and calls back by method name:
//   Tweens::ScaleTo(tile, {{"scale", Vec3{s, s, 1}}, {"time", 0.5f}, {"delay", 0.1f}, {"easetype", "spring"}});
//   Tweens::ValueTo(gameObject(), {{"from", Color{1, 1, 1, 0}}, {"to", Color::White()}, {"time", 0.25f},
//                                  {"onupdate", "UpdateBGColor"}, {"oncomplete", "PanelShown"}});
//   Tweens::Timer(gameObject(), 0.55f, "PopLetters");
//
// Keys: "time" (seconds, default 1), "delay" (seconds, default 0), "easetype" (a name or an
// Ease; default linear for values, out-exponential for moves and scales; punches always run
// on the punch curve), "from"/"to" (values: float, Vec2, Vec3 or Color), "position" (moves),
// "scale" (scales), "amount" (punches), "islocal" (moves and position punches; default world),
// "onstart", "onupdate", "oncomplete" (method names), "onupdatetarget"/"oncompletetarget"
// (the object whose script receives those calls instead of the host).
//
// Value animations pass the current value to "onupdate"; the others pass nothing. The last
// update writes exactly the end value, then "oncomplete" runs. An animation whose host or a
// callback target has been destroyed is dropped without further calls. Argument mistakes are
// logged (and thrown when the engine runs strict); the animation then uses the defaults.

#include <string_view>

#include "engine/tween/PropertyTween.h"
#include "engine/tween/TweenArgs.h"

namespace engine {

class GameObject;

class Tweens {
public:
    // A value from "from" to "to", handed to "onupdate" on every frame.
    static PropertyTween& ValueTo(GameObject& host, const TweenArgs& args);
    // The position to "position"; without one, a timer that moves nothing.
    static PropertyTween& MoveTo(GameObject& host, const TweenArgs& args);
    // Jumps to "position" at once and moves back to where the object was.
    static PropertyTween& MoveFrom(GameObject& host, const TweenArgs& args);
    // The local scale to "scale"; without one, a timer that scales nothing.
    static PropertyTween& ScaleTo(GameObject& host, const TweenArgs& args);
    // Jumps to "scale" at once and scales back to the object's scale.
    static PropertyTween& ScaleFrom(GameObject& host, const TweenArgs& args);
    // Shakes the local scale by up to "amount" and settles back on the scale it started from.
    static PropertyTween& PunchScale(GameObject& host, const TweenArgs& args);
    // Shakes the position by up to "amount" and settles back where it started.
    static PropertyTween& PunchPosition(GameObject& host, const TweenArgs& args);
    // A move with only a time and a completion method, called by name on the host's script.
    static PropertyTween& Timer(GameObject& host, double seconds, std::string_view oncomplete);
    // Stops every animation and timer of the object, without callbacks.
    static void Stop(GameObject& host);

    // Seconds as animation ticks, on a 10 microsecond grid so that float times such as 0.55f
    // land on whole frames (0.55 s is exactly 33 frames at 60 Hz).
    static Ticks ToTicks(double seconds);
};

}  // namespace engine
