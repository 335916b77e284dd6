/*
 * Keeps animation arguments as a list with one entry per key and turns them into typed values.
 * Building a reader checks every key against the known ones; each typed read then finds its key
 * and returns an empty optional both when the key is absent and when its value does not fit. Only
 * the second case also adds a message, so callers can apply a default with value_or and look at
 * problems() once, after the last read. The reader holds a reference to the argument list, which
 * must outlive it.
 */
#include "engine/tween/TweenArgs.h"

#include <cmath>

namespace engine {

// The case numbers are positions in TweenArg::Storage, so a change in the order of its
// alternatives must be repeated here.
std::string_view TweenArg::KindName() const {
    switch (value_.index()) {
        case 0: return "nothing";
        case 1: return "number";
        case 2: return "flag";
        case 3: return "text";
        case 4: return "2-vector";
        case 5: return "3-vector";
        case 6: return "colour";
        case 7: return "object";
        case 8: return "ease";
    }
    return "value";
}

bool TweenArgs::IsKnownKey(std::string_view key) {
    for (std::string_view k : kKeys)
        if (k == key) return true;
    return false;
}

TweenArgs::TweenArgs(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.key, e.value);
}

TweenArgs& TweenArgs::Set(std::string_view key, TweenArg value) {
    // A repeated key keeps its place and takes the later value: {"time", 1} followed by {"time",
    // 2} leaves one entry holding 2. Unknown keys are stored as well; the reader reports them.
    for (Entry& e : entries_)
        if (e.key == key) {
            e.value = std::move(value);
            return *this;
        }
    entries_.push_back({std::string(key), std::move(value)});
    return *this;
}

// The result points into entries_, so a later Set that appends can leave it dangling.
const TweenArg* TweenArgs::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

TweenArgReader::TweenArgReader(const TweenArgs& args, std::string_view animation)
    : args_(args), animation_(animation) {
    // Unknown keys are reported before any value is read, so they come first in problems(), and
    // the first problem is the one thrown in strict mode.
    for (const auto& e : args.entries())
        if (!TweenArgs::IsKnownKey(e.key)) Problem("unknown key \"" + e.key + "\"");
}

void TweenArgReader::Problem(std::string message) { problems_.push_back(animation_ + ": " + std::move(message)); }

void TweenArgReader::WrongKind(std::string_view key, const TweenArg& arg, std::string_view wanted) {
    Problem("\"" + std::string(key) + "\" wants a " + std::string(wanted) + ", not a " + std::string(arg.KindName()));
}

std::optional<double> TweenArgReader::Seconds(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    // TweenArg stores integers and floats as double, so this one alternative covers every number;
    // a bool has its own and is refused.
    const double* v = std::get_if<double>(&arg->storage());
    if (!v) {
        WrongKind(key, *arg, "number");
        return std::nullopt;
    }
    // NaN and positive infinity would both pass the sign test below unchanged, so they are stopped
    // here.
    if (!std::isfinite(*v)) {
        Problem("\"" + std::string(key) + "\" is not a finite number");
        return std::nullopt;
    }
    // A negative time or delay means none.
    return *v < 0 ? 0.0 : *v;
}

std::optional<bool> TweenArgReader::Flag(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    if (const bool* v = std::get_if<bool>(&arg->storage())) return *v;
    WrongKind(key, *arg, "flag");
    return std::nullopt;
}

std::optional<std::string> TweenArgReader::Method(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&arg->storage())) {
        // An empty name counts as no callback and is not a problem.
        if (v->empty()) return std::nullopt;
        return *v;
    }
    WrongKind(key, *arg, "method name");
    return std::nullopt;
}

std::optional<Vec3> TweenArgReader::Vector(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    const auto& s = arg->storage();
    if (const Vec3* v = std::get_if<Vec3>(&s)) return *v;
    if (const Vec2* v = std::get_if<Vec2>(&s)) return Vec3(*v);
    if (const double* v = std::get_if<double>(&s)) {
        const auto f = static_cast<float>(*v);
        return Vec3(f, f, f);
    }
    WrongKind(key, *arg, "vector");
    return std::nullopt;
}

std::optional<Value> TweenArgReader::AnimatedValue(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    const auto& s = arg->storage();
    // Numbers become float, so an integer "from" and a float "to" end up as the same alternative,
    // which ValueTo requires.
    if (const double* v = std::get_if<double>(&s)) return Value(static_cast<float>(*v));
    if (const Vec2* v = std::get_if<Vec2>(&s)) return Value(*v);
    if (const Vec3* v = std::get_if<Vec3>(&s)) return Value(*v);
    if (const Color* v = std::get_if<Color>(&s)) return Value(*v);
    WrongKind(key, *arg, "number, vector or colour");
    return std::nullopt;
}

std::optional<GameObject*> TweenArgReader::Object(std::string_view key) {
    const TweenArg* arg = args_.Find(key);
    if (!arg) return std::nullopt;
    if (GameObject* const* v = std::get_if<GameObject*>(&arg->storage())) {
        // No problem is recorded for null, so a callback given a null target goes to the host.
        if (!*v) return std::nullopt;
        return *v;
    }
    WrongKind(key, *arg, "object");
    return std::nullopt;
}

std::optional<Ease> TweenArgReader::EaseType() {
    const TweenArg* arg = args_.Find("easetype");
    if (!arg) return std::nullopt;
    const auto& s = arg->storage();
    if (const Ease* e = std::get_if<Ease>(&s)) return *e;
    if (const std::string* name = std::get_if<std::string>(&s)) {
        if (auto e = ParseEase(*name)) return e;
        Problem("unknown ease \"" + *name + "\"");
        return std::nullopt;
    }
    WrongKind("easetype", *arg, "ease name");
    return std::nullopt;
}

}  // namespace engine
