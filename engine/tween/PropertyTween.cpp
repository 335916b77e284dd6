/*
 * Runs one animation on a game object: a value reported to a callback, a move, a scale change, or
 * a punch that swings and returns. Advance drives it: it waits out the delay, lets Begin record
 * the base, then on each call has Apply set the property and Call notify scripts, until it returns
 * true. Callbacks may stop the animation or destroy objects it needs, so StillRunning is asked
 * again after onStart and onUpdate.
 */
#include "engine/tween/PropertyTween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Both values must hold the same type, or std::get throws; the constructor sees to that. Types
// that cannot be blended give the end value at any t.
Value LerpValue(const Value& from, const Value& to, float t) {
    if (auto* a = std::get_if<float>(&from)) return Lerp(*a, std::get<float>(to), t);
    if (auto* a = std::get_if<Vec2>(&from)) return Lerp(*a, std::get<Vec2>(to), t);
    if (auto* a = std::get_if<Vec3>(&from)) return Lerp(*a, std::get<Vec3>(to), t);
    if (auto* a = std::get_if<Color>(&from)) return Lerp(*a, std::get<Color>(to), t);
    return to;
}

}  // namespace

PropertyTween::PropertyTween(GameObject& host, Settings settings)
    : settings_(std::move(settings)), createdFrame_(host.engine().clock().frameCount()) {
    // Mismatched types turn into a constant: from 0 to a Vec2 reports 0 throughout, with the
    // timing and callbacks unchanged.
    if (settings_.kind == Kind::Value && settings_.from.index() != settings_.to.index()) settings_.to = settings_.from;
}

// One dead target ends the whole animation, even if its callback has already been called.
bool PropertyTween::TargetsAlive() const {
    for (const Callback* c : {&settings_.onStart, &settings_.onUpdate, &settings_.onComplete})
        if (c->hasTarget && !c->target.alive()) return false;
    return true;
}

bool PropertyTween::StillRunning(const GameObject& host) const { return host.IsAlive() && !stopped() && TargetsAlive(); }

bool PropertyTween::Advance(GameObject& host, Ticks delta) {
    // Time counts from the frame after the one that started the animation, so a timer started
    // anywhere in frame N fires on the same later frame.
    if (host.engine().clock().frameCount() == createdFrame_) return false;
    // Ending here skips onComplete.
    if (!StillRunning(host)) return true;
    elapsed_ += delta;
    if (elapsed_ < settings_.delay) return false;

    if (!begun_) {
        begun_ = true;
        Begin(host);
        Call(host, settings_.onStart, {});
        if (!StillRunning(host)) return true;
    }

    // Time beyond the delay counts: delay 30, duration 100 and steps of 16 give run 2 and t 0.02
    // on the second step.
    const Ticks run = elapsed_ - settings_.delay;
    // A zero duration is last at once, so the division below is never reached with 0.
    const bool last = run >= settings_.duration;
    const float t = last ? 1.0f : static_cast<float>(static_cast<double>(run) / static_cast<double>(settings_.duration));
    // The property is written before onUpdate, so the callback sees the new state.
    const Value current = Apply(host, t, last);
    Call(host, settings_.onUpdate, current);
    if (!StillRunning(host)) return true;
    if (!last) return false;
    Call(host, settings_.onComplete, {});
    return true;
}

void PropertyTween::Begin(GameObject& host) {
    switch (settings_.kind) {
        case Kind::Value:
            break;
        case Kind::Move:
        case Kind::Scale:
            // Read after the delay, so movement during the wait is taken into account.
            base_ = settings_.start ? *settings_.start : ReadProperty(host);
            break;
        case Kind::PunchPosition:
        case Kind::PunchScale:
            base_ = ReadProperty(host);
            break;
    }
}

Value PropertyTween::Apply(GameObject& host, float t, bool last) {
    switch (settings_.kind) {
        case Kind::Value:
            // The last step returns the end value itself, free of rounding, and also for the punch
            // curve, whose share at 1 is 0.
            return last ? settings_.to : LerpValue(settings_.from, settings_.to, EvaluateEase(settings_.ease, t));
        case Kind::Move:
        case Kind::Scale:
            // Without an end nothing is written, but the callbacks still run.
            if (settings_.end) WriteProperty(host, last ? *settings_.end : Lerp(base_, *settings_.end, EvaluateEase(settings_.ease, t)));
            return {};
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            const float swing = last ? 0.0f : EvaluateEase(Ease::Punch, t);
            // An amount of 10 at t = 0.1 gives 0.81 * sin(pi / 2) * 10 = 8.1 from the base. The
            // base is put back exactly at the end.
            WriteProperty(host, last ? base_ : base_ + settings_.amount * swing);
            return {};
        }
    }
    return {};
}

Vec3 PropertyTween::ReadProperty(const GameObject& host) const {
    const Transform& tr = host.transform();
    switch (settings_.kind) {
        case Kind::Move:
        case Kind::PunchPosition:
            return settings_.local ? tr.localPosition : tr.position();
        default:
            return tr.localScale;
    }
}

// Must choose the same property and space as ReadProperty, or the base would be applied in the
// wrong space.
void PropertyTween::WriteProperty(GameObject& host, Vec3 v) const {
    Transform& tr = host.transform();
    switch (settings_.kind) {
        case Kind::Move:
        case Kind::PunchPosition:
            if (settings_.local)
                tr.localPosition = v;
            else
                tr.SetPosition(v);
            break;
        default:
            tr.localScale = v;
            break;
    }
}

void PropertyTween::Call(GameObject& host, Callback& callback, const Value& value) {
    if (callback.empty()) return;
    // A named target that is gone drops the call; it does not fall back to the host.
    GameObject* receiver = callback.hasTarget ? callback.target.TryGet() : &host;
    if (!receiver || !receiver->IsAlive()) return;
    Deliver(*receiver, callback, value);
}

void PropertyTween::Deliver(GameObject& receiver, Callback& callback, const Value& value) {
    Script* script = callback.receiver.TryGet();
    // The method found last time is reused while its script lives and still sits on this receiver;
    // otherwise the first live script having the method is looked up.
    if (!script || !callback.bound || &script->gameObject() != &receiver) {
        script = nullptr;
        callback.bound = nullptr;
        for (const auto& c : receiver.components()) {
            auto* s = dynamic_cast<Script*>(c.get());
            if (!s || !s->IsAlive()) continue;
            const auto& methods = s->GetScriptClass().methods;
            if (auto it = methods.find(callback.method); it != methods.end()) {
                script = s;
                callback.bound = &it->second;
                break;
            }
        }
        callback.receiver = script;
    }
    if (!script) {
        Deliver(receiver, callback.method, value);  // the unknown-method path
        return;
    }
    const auto* bound = callback.bound;
    receiver.engine().Guard(script, callback.method, [&] { (*bound)(*script, value); });
}

// With no match the first live script is still invoked, so its own unknown-method handling
// applies.
void PropertyTween::Deliver(GameObject& receiver, const std::string& method, const Value& value) {
    Engine& engine = receiver.engine();
    Script* first = nullptr;
    for (const auto& c : receiver.components()) {
        auto* script = dynamic_cast<Script*>(c.get());
        if (!script || !script->IsAlive()) continue;
        if (script->HasMethod(method)) {
            engine.Guard(script, method, [&] { script->Invoke(method, value); });
            return;
        }
        if (!first) first = script;
    }
    if (first) {
        engine.Guard(first, method, [&] { first->Invoke(method, value); });
        return;
    }
    // Thrown inside Guard, so it takes the same route as an error from a script's method.
    engine.Guard(nullptr, method, [&] {
        throw UnknownMethodError("Unknown method \"" + method + "\": object \"" + receiver.name() + "\" has no script");
    });
}

}  // namespace engine
