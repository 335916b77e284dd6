/*
 * Reaches the transform and engine through owner_, which must be set before these calls, and
 * passes changes of the enabled flag on to the owner.
 */
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && IsAlive() && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->engine().NoteStructureChange();
    owner_->RefreshActiveState();
}

// Writes the flag without SetEnabled's refresh; Engine calls RefreshActiveState after building.
void Component::Load(const nlohmann::json& data) {
    if (data.contains("enabled")) enabled_ = data.at("enabled").get<bool>();
}

}  // namespace engine
