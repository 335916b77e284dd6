#include "Scripts/Logo/PreLogo.h"

#include "Scripts/Managers/ScenesManager.h"
#include "engine/core/Engine.h"

void PreLogo::BindMethods(engine::MethodTable<PreLogo>&) {}
ENGINE_REGISTER_SCRIPT(PreLogo);

namespace {
constexpr int kFrameRate = 60;
constexpr double kWait = 0.1;
}  // namespace

void PreLogo::Start() {
    engine().SetTargetFrameRate(kFrameRate);
    GoToMenu();
}

void PreLogo::GoToMenu() {
    // The first access makes the scene-flow manager and its overlay, before "logo" loads.
    engine().WaitSeconds(*this, kWait, [] { ScenesManager::Instance().LoadImmediateScene("logo"); });
}
