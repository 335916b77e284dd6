#pragma once
// Base of the game's script classes, with the engine callbacks and a per-class table of
// methods that animations, timers and UI bindings may call by name.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The argument an animation or binding passes to a named method.
using Value = std::variant<std::monostate, float, Vec2, Vec3, Color, GameObject*>;

class UnknownMethodError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Script;

struct ScriptClass {
    std::string name;
    std::function<std::unique_ptr<Script>()> create;
    std::map<std::string, std::function<void(Script&, const Value&)>, std::less<>> methods;
};

template <class T>
class MethodTable {
public:
    explicit MethodTable(ScriptClass& cls) : cls_(cls) {}
    void Add(std::string name, void (T::*method)()) {
        cls_.methods[std::move(name)] = [method](Script& s, const Value&) { (static_cast<T&>(s).*method)(); };
    }
    template <class Arg>
    void Add(std::string name, void (T::*method)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        cls_.methods[name] = [method, name](Script& s, const Value& v) {
            const Plain* arg = std::get_if<Plain>(&v);
            if (!arg) throw std::invalid_argument("method " + name + " called with the wrong argument type");
            (static_cast<T&>(s).*method)(*arg);
        };
    }

private:
    ScriptClass& cls_;
};

// Script classes by name, for scene data.
class ScriptRegistry {
public:
    static const ScriptClass* Find(std::string_view name);
    static bool Add(const ScriptClass& cls);
};

template <class T>
const ScriptClass& ScriptClassOf() {
    static const ScriptClass cls = [] {
        ScriptClass c;
        c.name = T::kClassName;
        c.create = [] { return std::make_unique<T>(); };
        MethodTable<T> table(c);
        T::BindMethods(table);
        return c;
    }();
    return cls;
}

class Script : public Component {
public:
    // Engine callbacks, in the order they first run.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnSceneLoaded(const std::string& /*sceneName*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual const ScriptClass& GetScriptClass() const = 0;
    std::string TypeName() const override { return GetScriptClass().name; }

    // Calls a registered method by name. An unknown name is logged, and throws
    // UnknownMethodError when the engine runs strict (tests).
    bool Invoke(std::string_view method, const Value& argument = {});
    bool HasMethod(std::string_view method) const;

    // The "fields" object this script was given in scene data (empty when none).
    const nlohmann::json& fields() const { return fields_; }
    void Load(const nlohmann::json& data) override;

    bool started() const { return started_; }

private:
    friend class Engine;
    friend class GameObject;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnAttached() override;

    nlohmann::json fields_ = nlohmann::json::object();
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine

// Declares the members a script class needs; put it first in the class body.
#define ENGINE_SCRIPT(T)                                                                        \
public:                                                                                         \
    static constexpr const char* kClassName = #T;                                               \
    const ::engine::ScriptClass& GetScriptClass() const override { return ::engine::ScriptClassOf<T>(); } \
    static void BindMethods(::engine::MethodTable<T>& methods);                                 \
                                                                                                \
private:

// Registers a script class by name for scene data; put it in the class's .cpp file.
#define ENGINE_REGISTER_SCRIPT(T) \
    static const bool T##_registered = ::engine::ScriptRegistry::Add(::engine::ScriptClassOf<T>())
