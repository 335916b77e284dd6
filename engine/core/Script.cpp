/*
 * Looks up script classes by name, calls their methods through the per-class table, and passes
 * activation on to the script callbacks. Callbacks run through the engine's Guard, while Invoke
 * calls the bound method directly, so a wrong argument type throws to its caller.
 */
#include "engine/core/Script.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// A local static is built on first use, so registrations made during static initialisation work
// whichever source file is initialised first.
std::map<std::string, const ScriptClass*, std::less<>>& Classes() {
    static std::map<std::string, const ScriptClass*, std::less<>> classes;
    return classes;
}
}  // namespace

const ScriptClass* ScriptRegistry::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

bool ScriptRegistry::Add(const ScriptClass& cls) {
    // Only the address is kept, so the class must outlive the registry; a second class of the same
    // name replaces the first.
    Classes()[cls.name] = &cls;
    return true;
}

bool Script::HasMethod(std::string_view method) const {
    const auto& methods = GetScriptClass().methods;
    return methods.find(method) != methods.end();
}

bool Script::Invoke(std::string_view method, const Value& argument) {
    const auto& methods = GetScriptClass().methods;
    auto it = methods.find(method);
    if (it == methods.end()) {
        std::string message = "Unknown method \"" + std::string(method) + "\" on " + GetScriptClass().name;
        if (Engine::HasCurrent() && Engine::Current().settings().strict) throw UnknownMethodError(message);
        Log::Error(message);
        return false;
    }
    it->second(*this, argument);
    return true;
}

void Script::Load(const nlohmann::json& data) {
    Component::Load(data);
    if (data.contains("fields")) fields_ = data.at("fields");
}

void Script::OnAttached() { engine().RegisterScript(*this); }

void Script::OnActivated() {
    Engine& e = engine();
    if (!awoken_) {
        // Set before the call, so a reactivation from within Awake does not run it again.
        awoken_ = true;
        e.Guard(this, "Awake", [&] { Awake(); });
    }
    // Awake may have switched the script or its object off again.
    if (isActiveAndEnabled()) e.Guard(this, "OnEnable", [&] { OnEnable(); });
}

void Script::OnDeactivated() {
    engine().Guard(this, "OnDisable", [&] { OnDisable(); });
}

}  // namespace engine
