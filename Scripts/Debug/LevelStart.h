#pragma once
// Opens a level as the menu's level row would: the saved language, the play state's language,
// day and level, the day orders and level data, the day title. For the game binary's --level
// option and the scenario tests.

#include <optional>
#include <string>

class LevelStart {
public:
    // Sets everything up for language `lang` (0 to 9), day `day` (0 to 6) and level `level` of
    // that day's order; returns what is wrong instead when the level is not there.
    static std::optional<std::string> Prepare(int lang, int day, int level);

    LevelStart() = delete;
};
