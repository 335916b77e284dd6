#pragma once
// The start-up scene's script: the developer tools, the first launch (language, day orders,
// today's day, version) or a version change, the play state's level data, then "game" on the
// first launch and "menu" otherwise behind a black transition.

#include "engine/core/Script.h"

class LogoTimer : public engine::Script {
    ENGINE_SCRIPT(LogoTimer)
public:
    void Start() override;

    // Sunday 0 … Saturday 6 (the date service) to the day index, Monday 0 … Sunday 6.
    static int DayIndexOfWeekday(int dayOfWeek);

    bool fl = false;
};
