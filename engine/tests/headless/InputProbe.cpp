/*
 * Makes InputProbe known to the script registry and its two press handlers callable by name.
 */
#include "HeadlessTestSupport.h"

namespace engine::testing {

void InputProbe::BindMethods(MethodTable<InputProbe>& m) {
    m.Add("Pressed", &InputProbe::Pressed);
    m.Add("Released", &InputProbe::Released);
}
ENGINE_REGISTER_SCRIPT(InputProbe);

}  // namespace engine::testing
