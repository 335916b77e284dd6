/*
 * Makes the UI component types creatable by name and adds the system that lays them out and drives
 * them each frame. UiSystem::Of throws for an engine on which this has not run.
 */
#include "engine/ui/UiModule.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventBinding.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallUiModule(Engine& engine) {
    ComponentRegistry& r = engine.components();
    r.Register<Canvas>("Canvas");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    // Needs its own factory: the same class serves both names, and only the constructor argument
    // makes it rich.
    r.Register("RichText", [] { return std::make_unique<Text>(TextKind::Rich); });
    r.Register<RectMask>("RectMask");
    // A second name for the same component.
    r.Register<RectMask>("Mask");
    r.Register<ParticleEffect>("ParticleEffect");
    r.Register<UiEventBinding>("UiEventBinding");
    r.Register<ScrollView>("ScrollView");
    r.Register<ListView>("ListView");
    engine.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace engine
