#include "Scripts/Managers/TouchAnimManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void TouchAnimManager::DecreaseScaleSpring(engine::GameObject& go) {
    // A punch runs on the punch curve whatever ease it names.
    engine::Tweens::PunchScale(go, {{"amount", engine::Vec3{-0.2f, -0.2f, -0.2f}},
                                    {"time", 0.8f},
                                    {"delay", 0.0f},
                                    {"easetype", engine::Ease::InSine}});
}
