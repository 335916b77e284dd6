#pragma once
// A button image's answer to a press: half colour and half opacity at once, then a linear fade
// back to its own colour. Its two steps are the targets of the button's press and release
// bindings in scene data.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Image;
}

class TweenImageColor : public engine::Script {
    ENGINE_SCRIPT(TweenImageColor)
public:
    // Reads the image of its own object and that image's colour.
    void Start() override;

    // The image at baseColor × 0.5, at once.
    void InstantPressColor();
    // A 0.5 s linear fade from baseColor × 0.5 to baseColor.
    void PressColor();
    void OnColorUpdated(engine::Color color);

    engine::Ref<engine::Image> img;
    engine::Color baseColor{0, 0, 0, 0};

private:
    // The first-frame read, also for a press that comes before the object's first frame.
    bool Ready();
    engine::Color HalfColor() const;

    bool read_ = false;
};
