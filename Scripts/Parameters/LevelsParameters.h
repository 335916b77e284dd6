#pragma once
// Level scheduling compiled into the game: the difficulty profile of a day and of the level tables,
// the clue rewards of surprise levels, and the random per-day level order drawn once and saved.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelTables.h"

class LevelsParameters {
public:
    static constexpr int dayCount = 7;
    static constexpr int levelsPerDay = 317;
    static constexpr int tableSize = 2219;
    static constexpr int surprisesPerDay = 29;

    // A difficulty value paired with a word set (the form the level-source generator writes).
    struct levelConfig {
        int difficulty = 0;
        std::vector<std::string> words;
        levelConfig(int difficulty_, std::vector<std::string> words_)
            : difficulty(difficulty_), words(std::move(words_)) {}
    };

    // Per day index, a view of one shared array.
    using DayArrays = std::array<std::span<const int>, dayCount>;

    // Clue reward of the k-th surprise level of a day.
    static const std::array<int, surprisesPerDay> surpriseEarnedCluesProfileDay;
    // Every day's element is surpriseEarnedCluesProfileDay itself.
    static const DayArrays surpriseCluesEarned;
    // The difficulty value of each level index of a day; above 49 marks a surprise level.
    static const std::array<int, levelsPerDay> difficultyProfileDay;
    // Every day's element is difficultyProfileDay itself.
    static const DayArrays difficultyArray;

    // The number of level indexes of a day (0 to 6).
    static int GetMaxLevels(int idDay);
    // Each day's surprise level indexes, ascending.
    static std::vector<std::vector<int>> GetSurpriseLevelsIndexes();
    // The difficulty value of every table index, a new array on each call.
    static std::vector<int> initialDifficultyProfileWords();

    // Completes every day whose saved order is shorter than the day profile and saves all seven
    // when any saved order has another length. The orders are shared by all languages.
    static void SetLevelOrder(int iLang);
    // The level table of a language index; empty (and logged) when there is none.
    static const LevelTable& GetDatabaseWords(int lang);

    LevelsParameters() = delete;
};
