#include "engine/ui/UiModule.h"

#include "engine/core/Engine.h"

namespace engine {

void InstallUiModule(Engine& /*engine*/) {}

}  // namespace engine
