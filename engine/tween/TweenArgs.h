#pragma once
// The argument list of an animation: named keys with values, written like a sentence:
//   TweenArgs{{"time", 0.5f}, {"delay", 0.1f}, {"easetype", "spring"}, {"oncomplete", "AnimationEnded"}}
// or built step by step: TweenArgs().Time(0.5f).EaseType(Ease::Spring).OnComplete("AnimationEnded").

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

// One value of an argument list: a number, a flag, a name, a vector, a colour, an object or an ease.
class TweenArg {
public:
    using Storage = std::variant<std::monostate, double, bool, std::string, Vec2, Vec3, Color, GameObject*, Ease>;

    TweenArg() = default;
    TweenArg(float v) : value_(static_cast<double>(v)) {}
    TweenArg(double v) : value_(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TweenArg(T v) : value_(static_cast<double>(v)) {}
    TweenArg(bool v) : value_(v) {}
    TweenArg(const char* v) : value_(std::string(v)) {}
    TweenArg(std::string v) : value_(std::move(v)) {}
    TweenArg(std::string_view v) : value_(std::string(v)) {}
    TweenArg(Vec2 v) : value_(v) {}
    TweenArg(Vec3 v) : value_(v) {}
    TweenArg(Color v) : value_(v) {}
    TweenArg(GameObject* v) : value_(v) {}
    TweenArg(GameObject& v) : value_(&v) {}
    TweenArg(std::nullptr_t) : value_(static_cast<GameObject*>(nullptr)) {}
    TweenArg(Ease v) : value_(v) {}

    const Storage& storage() const { return value_; }
    // What the value is, for messages ("number", "text", "3-vector", ...).
    std::string_view KindName() const;

private:
    Storage value_;
};

class TweenArgs {
public:
    struct Entry {
        std::string key;
        TweenArg value;
    };

    // The keys an animation understands.
    static constexpr std::string_view kKeys[] = {
        "time",   "delay", "easetype", "from",   "to",      "position",       "scale",
        "amount", "islocal", "onupdate", "oncomplete", "onstart", "onupdatetarget", "oncompletetarget"};
    static bool IsKnownKey(std::string_view key);

    TweenArgs() = default;
    TweenArgs(std::initializer_list<Entry> entries);

    // Sets (or replaces) one key.
    TweenArgs& Set(std::string_view key, TweenArg value);
    TweenArgs& Time(double seconds) { return Set("time", seconds); }
    TweenArgs& Delay(double seconds) { return Set("delay", seconds); }
    TweenArgs& EaseType(Ease ease) { return Set("easetype", ease); }
    TweenArgs& EaseType(std::string_view ease) { return Set("easetype", ease); }
    TweenArgs& From(TweenArg value) { return Set("from", std::move(value)); }
    TweenArgs& To(TweenArg value) { return Set("to", std::move(value)); }
    TweenArgs& Position(Vec3 position) { return Set("position", position); }
    TweenArgs& Scale(Vec3 scale) { return Set("scale", scale); }
    TweenArgs& Amount(Vec3 amount) { return Set("amount", amount); }
    TweenArgs& IsLocal(bool local) { return Set("islocal", local); }
    TweenArgs& OnUpdate(std::string_view method) { return Set("onupdate", method); }
    TweenArgs& OnComplete(std::string_view method) { return Set("oncomplete", method); }
    TweenArgs& OnStart(std::string_view method) { return Set("onstart", method); }
    TweenArgs& OnUpdateTarget(GameObject& target) { return Set("onupdatetarget", target); }
    TweenArgs& OnCompleteTarget(GameObject& target) { return Set("oncompletetarget", target); }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const TweenArg* Find(std::string_view key) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Reads typed values out of an argument list for one animation kind; every problem (an
// unknown key, a value of the wrong kind, an unknown ease) is collected into `problems`.
class TweenArgReader {
public:
    TweenArgReader(const TweenArgs& args, std::string_view animation);

    std::optional<double> Seconds(std::string_view key);
    std::optional<bool> Flag(std::string_view key);
    std::optional<std::string> Method(std::string_view key);
    // A vector key: a 3-vector, a 2-vector (z 0) or one number for all three components.
    std::optional<Vec3> Vector(std::string_view key);
    // "from"/"to" of a value animation: float, Vec2, Vec3 or Color.
    std::optional<Value> AnimatedValue(std::string_view key);
    // An object key; nullptr given explicitly reads as absent.
    std::optional<GameObject*> Object(std::string_view key);
    std::optional<Ease> EaseType();

    void Problem(std::string message);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void WrongKind(std::string_view key, const TweenArg& arg, std::string_view wanted);

    const TweenArgs& args_;
    std::string animation_;
    std::vector<std::string> problems_;
};

}  // namespace engine
