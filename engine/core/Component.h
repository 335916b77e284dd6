#pragma once
// Something attached to a scene object, with its own enabled flag.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Type name for logs and scene data ("Image", or the script class name).
    virtual std::string TypeName() const { return "Component"; }

    // Fields from scene data; components override to read their own.
    virtual void Load(const nlohmann::json& data);

protected:
    friend class GameObject;
    // Called when the component's effective active state changes.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnAttached() {}
    virtual void OnDestroyed() {}

private:
    void Kill() { MarkDead(); }
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool activeState_ = false;  // last reported isActiveAndEnabled
};

}  // namespace engine
