#pragma once
// Component types by name, for scene data. Script classes are found through ScriptRegistry.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    void Register(std::string type, Factory factory) { factories_[std::move(type)] = std::move(factory); }
    template <class T>
    void Register(std::string type) {
        Register(std::move(type), [] { return std::make_unique<T>(); });
    }
    // A component type, else a script class of that name; null when neither exists.
    std::unique_ptr<Component> Create(std::string_view type) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
