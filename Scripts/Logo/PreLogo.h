#pragma once
// The first scene's script: fixes the frame rate, waits 0.1 s and opens the start-up scene.

#include "engine/core/Script.h"

class PreLogo : public engine::Script {
    ENGINE_SCRIPT(PreLogo)
public:
    void Start() override;
    // The timed routine: 0.1 s of game time, then "logo" at once.
    void GoToMenu();
};
