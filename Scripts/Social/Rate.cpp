#include "Scripts/Social/Rate.h"

#include <string>

#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

void Rate::RateAction(bool bis) {
    FacebookManager::Instance().Rate(bis);
    // Whatever the player then does in the store: the game asks no more.
    SaveManager::Instance().RateGame();
    engine::Engine::Current().services().urls->Open("market://details?id=" + GameParameters::androidAppID);
}
