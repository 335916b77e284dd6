/*
 * Looks in factories_ before ScriptRegistry, so a registered factory hides a script class of the
 * same name.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Script.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view type) const {
    if (auto it = factories_.find(type); it != factories_.end()) return it->second();
    if (const ScriptClass* cls = ScriptRegistry::Find(type)) return cls->create();
    return nullptr;
}

}  // namespace engine
