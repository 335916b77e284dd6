/*
 * Opens a store page through the platform's URL service, using a market link built from the other
 * game's application id.
 */
#include "Scripts/Social/GoVelmora.h"

#include <string>

#include "Scripts/Parameters/GameParameters.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

void GoVelmora::BindMethods(engine::MethodTable<GoVelmora>&) {}
ENGINE_REGISTER_SCRIPT(GoVelmora);

void GoVelmora::GoVelmoraAction() {
    engine::Engine::Current().services().urls->Open("market://details?id=" + GameParameters::androidAppIDVelmora);
}
