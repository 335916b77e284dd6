/*
 * Turns argument lists into running animations on a host object. Each starter goes through the
 * same steps: read the shared settings, report keys that do not apply, read the keys of its own
 * kind, then hand everything to Start. Mistakes gather in the reader along the way, so Start can
 * log them all together before it either throws or adds the tween with defaults filled in. The two
 * From forms also write their starting value to the host at once, before any delay runs.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Kind = PropertyTween::Kind;

constexpr Ticks kTicksPerGridStep = kTicksPerSecond / 100'000;
// Fails the build if a second is not a whole number of grid steps, since the division above would
// then truncate and every duration would drift.
static_assert(kTicksPerGridStep * 100'000 == kTicksPerSecond);
constexpr double kLongestSeconds = 1e9;

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Value: return "value animation";
        case Kind::Move: return "move animation";
        case Kind::Scale: return "scale animation";
        case Kind::PunchPosition: return "position punch";
        case Kind::PunchScale: return "scale punch";
    }
    return "animation";
}

PropertyTween::Callback ReadCallback(TweenArgReader& reader, std::string_view methodKey, std::string_view targetKey) {
    PropertyTween::Callback c;
    c.method = reader.Method(methodKey).value_or("");
    // An empty target key means the callback cannot be redirected, as with "onstart".
    if (!targetKey.empty())
        if (auto target = reader.Object(targetKey)) {
            c.target = *target;
            // Kept beside the reference so that a callback that was given a target can still be
            // told from one that never had any, even after the target is destroyed.
            c.hasTarget = true;
        }
    return c;
}

// The settings every kind shares; the kind-specific keys are read by the callers.
PropertyTween::Settings ReadCommon(TweenArgReader& reader, Kind kind, Ease defaultEase) {
    PropertyTween::Settings s;
    s.kind = kind;
    s.duration = Tweens::ToTicks(reader.Seconds("time").value_or(1.0));
    s.delay = Tweens::ToTicks(reader.Seconds("delay").value_or(0.0));
    // Read for punches too, although they override it, so that a misspelt ease name is still
    // reported.
    const std::optional<Ease> ease = reader.EaseType();
    s.ease = (kind == Kind::PunchScale || kind == Kind::PunchPosition) ? Ease::Punch : ease.value_or(defaultEase);
    // Read for every kind; those without a local or world choice list "islocal" in Ignore, which
    // makes giving it a problem.
    s.local = reader.Flag("islocal").value_or(false);
    s.onStart = ReadCallback(reader, "onstart", "");
    s.onUpdate = ReadCallback(reader, "onupdate", "onupdatetarget");
    s.onComplete = ReadCallback(reader, "oncomplete", "oncompletetarget");
    return s;
}

// Tests only for presence, so even a value equal to the default, such as "islocal" false on a
// scale, is reported.
void Ignore(TweenArgReader& reader, const TweenArgs& args, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys)
        if (args.Has(key)) reader.Problem("\"" + std::string(key) + "\" has no effect here");
}

PropertyTween& Start(GameObject& host, TweenArgReader& reader, PropertyTween::Settings settings) {
    // All problems are logged, but strict mode throws only the first, and no tween is added then.
    // Otherwise the animation starts with whatever defaults the readers' empty results led to.
    if (!reader.problems().empty()) {
        for (const std::string& p : reader.problems()) Log::Error("Animation on \"" + host.name() + "\": " + p);
        if (host.engine().settings().strict) throw std::invalid_argument(reader.problems().front());
    }
    auto tween = std::make_unique<PropertyTween>(host, std::move(settings));
    // The host owns the tween from here on; the returned reference is good only until the tween
    // finishes or is dropped.
    return static_cast<PropertyTween&>(host.AddTween(std::move(tween)));
}

Vec3 CurrentPosition(const GameObject& host, bool local) {
    return local ? host.transform().localPosition : host.transform().position();
}

void SetCurrentPosition(GameObject& host, bool local, Vec3 v) {
    if (local)
        host.transform().localPosition = v;
    else
        host.transform().SetPosition(v);
}

}  // namespace

Ticks Tweens::ToTicks(double seconds) {
    // Clamping comes before rounding because llround has no defined result for values out of
    // range; the upper limit gives 1e14 steps, well within its reach.
    seconds = std::clamp(seconds, 0.0, kLongestSeconds);
    // Rounding to the grid removes float noise: 0.55f widens to about 0.550000012, which is
    // 55000.0012 steps and becomes exactly 55000.
    return static_cast<Ticks>(std::llround(seconds * 100'000.0)) * kTicksPerGridStep;
}

PropertyTween& Tweens::ValueTo(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::Value));
    PropertyTween::Settings s = ReadCommon(reader, Kind::Value, Ease::Linear);
    Ignore(reader, args, {"position", "scale", "amount", "islocal"});
    std::optional<Value> from = reader.AnimatedValue("from");
    std::optional<Value> to = reader.AnimatedValue("to");
    if (!from || !to) {
        // A key that is present but unreadable was already reported by the reader, so only a
        // missing one is reported here.
        if (!args.Has("from") || !args.Has("to")) reader.Problem("needs both \"from\" and \"to\"");
        // Both ends are replaced even if one was readable, because the settings need two values of
        // the same alternative.
        from = to = Value(0.0f);
    } else if (from->index() != to->index()) {
        reader.Problem("\"from\" and \"to\" are of different kinds");
        // Keeps the pair alike; the animation then runs its full time with the value resting at
        // "from".
        to = from;
    }
    s.from = *from;
    s.to = *to;
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::MoveTo(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::Move));
    PropertyTween::Settings s = ReadCommon(reader, Kind::Move, Ease::OutExponential);
    Ignore(reader, args, {"from", "to", "scale", "amount"});
    // Stays empty when "position" is missing or unreadable, which makes this a timer.
    s.end = reader.Vector("position");
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::MoveFrom(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::Move));
    PropertyTween::Settings s = ReadCommon(reader, Kind::Move, Ease::OutExponential);
    Ignore(reader, args, {"from", "to", "scale", "amount"});
    if (std::optional<Vec3> from = reader.Vector("position")) {
        // The end must be taken before the host is moved below. With the host at x 5 and
        // "position" at x 2, the end is 5, the start is 2 and the host stands at 2 through any
        // delay.
        s.end = CurrentPosition(host, s.local);
        s.start = *from;
        SetCurrentPosition(host, s.local, *from);
    }
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::ScaleTo(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::Scale));
    PropertyTween::Settings s = ReadCommon(reader, Kind::Scale, Ease::OutExponential);
    Ignore(reader, args, {"from", "to", "position", "amount", "islocal"});
    s.end = reader.Vector("scale");
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::ScaleFrom(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::Scale));
    PropertyTween::Settings s = ReadCommon(reader, Kind::Scale, Ease::OutExponential);
    Ignore(reader, args, {"from", "to", "position", "amount", "islocal"});
    if (std::optional<Vec3> from = reader.Vector("scale")) {
        // Same order as in MoveFrom: save the current scale as the end, then overwrite it.
        s.end = host.transform().localScale;
        s.start = *from;
        host.transform().localScale = *from;
    }
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::PunchScale(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::PunchScale));
    PropertyTween::Settings s = ReadCommon(reader, Kind::PunchScale, Ease::Punch);
    Ignore(reader, args, {"from", "to", "position", "scale", "islocal"});
    // Without a usable "amount" the swing is zero on every axis.
    s.amount = reader.Vector("amount").value_or(Vec3{});
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::PunchPosition(GameObject& host, const TweenArgs& args) {
    TweenArgReader reader(args, KindName(Kind::PunchPosition));
    PropertyTween::Settings s = ReadCommon(reader, Kind::PunchPosition, Ease::Punch);
    // "islocal" is not listed here, unlike in PunchScale, because a position punch uses it.
    Ignore(reader, args, {"from", "to", "position", "scale"});
    s.amount = reader.Vector("amount").value_or(Vec3{});
    return Start(host, reader, std::move(s));
}

PropertyTween& Tweens::Timer(GameObject& host, double seconds, std::string_view oncomplete) {
    // With no "position" the move has no end and writes nothing. The time follows the usual rules:
    // negative seconds count as 0, and a non-finite number is reported and replaced by 1 second.
    return MoveTo(host, {{"time", seconds}, {"oncomplete", oncomplete}});
}

void Tweens::Stop(GameObject& host) { host.StopTweens(); }

}  // namespace engine
