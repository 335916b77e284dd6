#pragma once
// Binds the press and the release of a UI element to a named method of a script. It fires
// when its object (or a child without a binding of its own) is the top-most hit of a touch:
// press when the finger goes down, release when that finger is lifted, canceled or gone.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {

struct UiMethodCall {
    std::string objectName;   // scene object found by name at call time; empty: own object
    Ref<GameObject> object;   // set from code; wins over objectName
    std::string script;       // script class name; empty: the first script that has the method
    std::string method;       // empty: nothing to call
    Value argument;

    bool empty() const { return method.empty(); }
};

class UiEventBinding : public Component {
public:
    UiMethodCall press;
    UiMethodCall release;

    void BindPress(GameObject* object, std::string script, std::string method);
    void BindRelease(GameObject* object, std::string script, std::string method);

    // Called by the UI system; each runs inside the engine's callback guard.
    void FirePress();
    void FireRelease();

    std::string TypeName() const override { return "UiEventBinding"; }
    void Load(const nlohmann::json& data) override;

private:
    void Fire(const UiMethodCall& call, const char* what);
};

}  // namespace engine
