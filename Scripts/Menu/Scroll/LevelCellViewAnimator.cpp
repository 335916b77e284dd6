/*
 * Scales a row each frame by its distance from the window's edges. The container's scroll offset
 * plus the row's local position gives the height passed to ScaleAt.
 */
#include "Scripts/Menu/Scroll/LevelCellViewAnimator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void LevelCellViewAnimator::BindMethods(engine::MethodTable<LevelCellViewAnimator>&) {}
ENGINE_REGISTER_SCRIPT(LevelCellViewAnimator);

namespace {
constexpr float kHalfRow = 27.5f;
constexpr float kWindowSpan = 440.0f;
}  // namespace

void LevelCellViewAnimator::Start() {
    containerTransform = engine().FindRequired("Container");
    cellTransform = gameObject();
}

// The smaller of two ramps wins. Scale is 1 from y = -440 to -27.5 and falls to 0 at y = 0 and y =
// -467.5; at y = -13.75 it is 0.5.
float LevelCellViewAnimator::ScaleAt(float y) {
    const float top = 1 - std::clamp((y + kHalfRow) / kHalfRow, 0.0f, 1.0f);
    const float bottom = std::clamp(((y + kHalfRow) + kWindowSpan) / kHalfRow, 0.0f, 1.0f);
    return std::min(top, bottom);
}

void LevelCellViewAnimator::Update() {
    engine::GameObject* container = containerTransform.TryGet();
    engine::GameObject* cell = cellTransform.TryGet();
    if (!container || !cell) return;
    const float y = container->transform().anchoredPosition().y + cell->transform().localPosition.y;
    const float s = ScaleAt(y);
    cell->transform().localScale = {s, s, s};
}
