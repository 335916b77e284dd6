#pragma once
// The how-to-play overlay of the first launch; it removes itself on any other run.

#include "engine/core/Script.h"

class HowToPlayPanel : public engine::Script {
    ENGINE_SCRIPT(HowToPlayPanel)
public:
    void Start() override;
};
