/*
 * On Start, destroys its whole game object unless TheTransporter's firstLaunch is set, so that
 * flag must be settled before this scene starts.
 */
#include "Scripts/Game/HowToPlayPanel.h"

#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"

void HowToPlayPanel::BindMethods(engine::MethodTable<HowToPlayPanel>&) {}
ENGINE_REGISTER_SCRIPT(HowToPlayPanel);

void HowToPlayPanel::Start() {
    if (!TheTransporter::Instance().firstLaunch) engine().Destroy(&gameObject());
}
