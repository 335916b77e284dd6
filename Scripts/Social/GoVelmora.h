#pragma once
// The link to the store page of the maker's other word game, Velmora.

#include "engine/core/Script.h"

class GoVelmora : public engine::Script {
    ENGINE_SCRIPT(GoVelmora)
public:
    static void GoVelmoraAction();
};
