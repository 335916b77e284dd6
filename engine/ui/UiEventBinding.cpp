/*
 * Stores one method call for the press and one for the release, read from scene data or set from
 * code, and carries them out on demand. Nothing is looked up when a binding is made: Fire finds
 * the target object, then the script on it, each time, so a call follows objects and scripts as
 * they are at that moment.
 */
#include "engine/ui/UiEventBinding.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
UiMethodCall ReadCall(const nlohmann::json& data, GameObject& self) {
    UiMethodCall call;
    if (data.is_string()) {  // just a method of a script on the binding's own object
        call.method = data.get<std::string>();
        return call;
    }
    // In the object form each field may be left out; an empty method makes the whole call a no-op.
    call.objectName = data.value("object", "");
    call.script = data.value("script", "");
    call.method = data.value("method", "");
    if (data.contains("argument")) {
        const auto& arg = data.at("argument");
        // The string "self" passes the binding's own object; another string throws, as it does not
        // convert to a number.
        if (arg.is_string() && arg.get<std::string>() == "self")
            call.argument = &self;
        else
            call.argument = arg.get<float>();
    }
    return call;
}
}  // namespace

void UiEventBinding::BindPress(GameObject* object, std::string script, std::string method) {
    // Starting from a blank call drops an object name or argument left over from scene data.
    press = UiMethodCall{};
    press.object = object;
    press.script = std::move(script);
    press.method = std::move(method);
}

void UiEventBinding::BindRelease(GameObject* object, std::string script, std::string method) {
    release = UiMethodCall{};
    release.object = object;
    release.script = std::move(script);
    release.method = std::move(method);
}

// By copy: the called method may rebind this very binding.
void UiEventBinding::FirePress() { Fire(UiMethodCall(press), "press"); }
void UiEventBinding::FireRelease() { Fire(UiMethodCall(release), "release"); }

void UiEventBinding::Fire(const UiMethodCall& call, const char* what) {
    if (call.empty()) return;
    engine().Guard(this, call.method, [&] {
        GameObject* target = nullptr;
        // Tests whether an object was ever set, not whether it still lives, so a destroyed target
        // is an error and not a silent switch to the binding's own object. Binding a null object
        // with no name means the own object.
        if (call.object.raw()) {
            target = call.object.get();  // throws when that object is gone
        } else if (call.objectName.empty()) {
            target = &gameObject();
        } else if (!(target = engine().Find(call.objectName))) {
            throw std::runtime_error(std::string(what) + " target \"" + call.objectName + "\" not found");
        }
        Script* receiver = nullptr;
        Script* firstScript = nullptr;
        for (const auto& c : target->components()) {
            auto* s = dynamic_cast<Script*>(c.get());
            if (!s || !s->IsAlive()) continue;
            if (!firstScript) firstScript = s;
            // With a script name the class alone decides, and Invoke deals with the method.
            // Without one, scripts A and B where only B has the method give B, whatever their
            // order.
            if (call.script.empty() ? s->HasMethod(call.method) : s->TypeName() == call.script) {
                receiver = s;
                break;
            }
        }
        // No script has that method: let the first one report the unknown name.
        if (!receiver && call.script.empty()) receiver = firstScript;
        if (!receiver)
            throw std::runtime_error(std::string(what) + ": no script " +
                                     (call.script.empty() ? "with method " + call.method : call.script) +
                                     " on \"" + target->name() + "\"");
        receiver->Invoke(call.method, call.argument);
    });
}

void UiEventBinding::Load(const nlohmann::json& data) {
    Component::Load(data);
    // The stored call is replaced as a whole, not merged field by field.
    if (data.contains("press")) press = ReadCall(data.at("press"), gameObject());
    if (data.contains("release")) release = ReadCall(data.at("release"), gameObject());
}

}  // namespace engine
