#pragma once
// The clue counter: shows the saved clue balance on a badge sized to its digits, changes it,
// saves every change at once and punches when clues arrive.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CluesCount : public engine::Script {
    ENGINE_SCRIPT(CluesCount)
public:
    void Awake() override;
    void Start() override;

    void SetCount(int nb);
    void SetImage();
    void DeltaClues(int nb, bool animate, float waitForAnimate);
    bool HasClues() const { return nbClues > 0; }
    void AnimateButton(float waitForAnimate);
    void AnimationEnded();

    // Badge widths by digits: below 10, 100, 1000, and above.
    static float BadgeWidth(int nb);

    // Named in scene data ("count", "bg", "button": objects below the counter).
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> button;
    int nbClues = 0;
    std::shared_ptr<const engine::Sprite> cluesButtonPlus;
    std::shared_ptr<const engine::Sprite> cluesButton;
};
