/*
 * Dims an image to half its colour on a press and tweens it back afterwards. Both steps derive
 * from the colour read once at first use, not from the current one, so repeated presses don't
 * darken the image further.
 */
#include "Scripts/TweenImageColor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void TweenImageColor::BindMethods(engine::MethodTable<TweenImageColor>& m) {
    m.Add("InstantPressColor", &TweenImageColor::InstantPressColor);
    m.Add("PressColor", &TweenImageColor::PressColor);
    // The tween below names this method by string, so the two names must stay equal.
    m.Add("OnColorUpdated", &TweenImageColor::OnColorUpdated);
}
ENGINE_REGISTER_SCRIPT(TweenImageColor);

void TweenImageColor::Start() { Ready(); }

bool TweenImageColor::Ready() {
    if (!read_) {
        // Set before the look-up, so a missing image is logged once and not on every press.
        read_ = true;
        img = gameObject().GetComponent<engine::Image>();
        if (engine::Image* image = img.TryGet())
            baseColor = image->color;
        else
            engine::Log::Error("TweenImageColor on \"" + gameObject().name() + "\" has no image to colour");
    }
    return img.alive();
}

engine::Color TweenImageColor::HalfColor() const {
    // Alpha is halved too: (1, 0.8, 0.6, 1) becomes (0.5, 0.4, 0.3, 0.5).
    return {baseColor.r * 0.5f, baseColor.g * 0.5f, baseColor.b * 0.5f, baseColor.a * 0.5f};
}

void TweenImageColor::InstantPressColor() {
    if (!Ready()) return;
    img->color = HalfColor();
}

void TweenImageColor::PressColor() {
    if (!Ready()) return;
    engine::Tweens::ValueTo(gameObject(), {{"from", HalfColor()},
                                           {"to", baseColor},
                                           {"time", 0.5f},
                                           {"delay", 0.0f},
                                           {"easetype", engine::Ease::Linear},
                                           {"onupdate", "OnColorUpdated"}});
}

void TweenImageColor::OnColorUpdated(engine::Color color) {
    // The image may be gone while the tween still runs.
    if (engine::Image* image = img.TryGet()) image->color = color;
}
