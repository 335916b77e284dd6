#pragma once
// The level number the game screen shows: a level's place among the ordinary levels of its day.

class LevelNumberCalculator {
public:
    // The level index minus the surprise levels up to and including it; a negative index as is.
    static int GetRealLevelNumber(int actualLevelIndex);

    LevelNumberCalculator() = delete;
};
