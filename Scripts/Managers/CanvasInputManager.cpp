/*
 * Links the engine's touch list to InputSwitchManager: Awake switches the touch sources on, and
 * Update then passes on at most one call a frame. What the touch means, and whether the input gate
 * lets it act, is decided by the receiver.
 */
#include "Scripts/Managers/CanvasInputManager.h"

#include "Scripts/Managers/InputSwitchManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

void CanvasInputManager::BindMethods(engine::MethodTable<CanvasInputManager>&) {}
ENGINE_REGISTER_SCRIPT(CanvasInputManager);

void CanvasInputManager::Awake() {
    engine::Input& input = engine().input();
    input.touchEnabled = true;
    input.simulateTouchWithMouse = true;
}

void CanvasInputManager::Update() {
    engine::Engine& e = engine();
    const auto& touches = e.input().touches();
    if (touches.empty()) return;
    // Only the first finger counts; the others are not looked at.
    const engine::Touch touch = touches.front();
    const auto hits = engine::UiSystem::Of(e).RaycastAll(e, touch.position);
    // The hit test runs anew each frame, so a drag goes to the object now under the finger, not
    // the one it began on.
    if (hits.empty() || !hits.front().gameObject) return;
    engine::GameObject& go = *hits.front().gameObject;
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            InputSwitchManager::Instance().InputDown(go, touch.position);
            break;
        case engine::TouchPhase::Moved:
            InputSwitchManager::Instance().InputPressing(go, touch.position);
            break;
        case engine::TouchPhase::Ended:
            InputSwitchManager::Instance().InputUp(go, touch.position);
            break;
        // A cancelled touch is not passed on as a touch-up, so it cannot complete a tap.
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
    }
}
