#pragma once
// The touch poller of an interactive scene: each frame it hit-tests the UI under the first
// active touch and hands the top-most element's object to the input routing by the touch's phase.

#include "engine/core/Script.h"

class CanvasInputManager : public engine::Script {
    ENGINE_SCRIPT(CanvasInputManager)
public:
    // Turns touch input and its simulation by the mouse on.
    void Awake() override;
    // The polling step.
    void Update() override;
};
