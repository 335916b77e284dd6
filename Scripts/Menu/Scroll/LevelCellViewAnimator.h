#pragma once
// Shrinks a level row as it passes the top or the bottom edge of the list's window.

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

class LevelCellViewAnimator : public engine::Script {
    ENGINE_SCRIPT(LevelCellViewAnimator)
public:
    void Start() override;
    void Update() override;

    // The scale of a row whose centre is at Y (canvas units, the window's top at 0).
    static float ScaleAt(float y);

    engine::Ref<engine::GameObject> containerTransform;
    engine::Ref<engine::GameObject> cellTransform;
};
