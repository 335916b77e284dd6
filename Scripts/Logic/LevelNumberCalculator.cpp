/*
 * Counts the entries above 49 in the first difficulty profile up to the given level and subtracts
 * that count from the index.
 */
#include "Scripts/Logic/LevelNumberCalculator.h"

#include "Scripts/Parameters/LevelsParameters.h"

int LevelNumberCalculator::GetRealLevelNumber(int actualLevelIndex) {
    if (actualLevelIndex < 0) return actualLevelIndex;
    const auto& profile = LevelsParameters::difficultyArray.at(0);
    int surprises = 0;
    // The size bound keeps an index past the profile's end from reading outside it. With one such
    // entry at index 3, level 5 gives 4, and level 3 gives 2, the same as level 2.
    for (int j = 0; j <= actualLevelIndex && j < static_cast<int>(profile.size()); ++j)
        if (profile[static_cast<std::size_t>(j)] > 49) ++surprises;
    return actualLevelIndex - surprises;
}
