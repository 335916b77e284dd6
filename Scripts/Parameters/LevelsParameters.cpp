/*
 * Holds the difficulty profile of each day and assigns word-table indexes to the levels of the
 * days. SetLevelOrder loads the saved orders, finds days whose length differs from their profile,
 * and fills them with random unused indexes whose difficulty matches the profile at that position.
 * The difficulty of a table index comes from kTableRuns, so the profiles and the runs have to
 * agree in their totals. GetSurpriseLevelsIndexes and GetMaxLevels read the same profiles, and the
 * words themselves come from LevelTables.
 */
#include "Scripts/Parameters/LevelsParameters.h"

#include <map>
#include <stdexcept>
#include <string>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

// Has 29 values, as many as difficultyProfileDay has entries above 49; adding or removing a
// surprise level means changing both.
const std::array<int, LevelsParameters::surprisesPerDay> LevelsParameters::surpriseEarnedCluesProfileDay = {
    1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 3, 3, 2, 2, 3, 3, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3};

const LevelsParameters::DayArrays LevelsParameters::surpriseCluesEarned = {
    surpriseEarnedCluesProfileDay, surpriseEarnedCluesProfileDay, surpriseEarnedCluesProfileDay,
    surpriseEarnedCluesProfileDay, surpriseEarnedCluesProfileDay, surpriseEarnedCluesProfileDay,
    surpriseEarnedCluesProfileDay};

// Eleven level indexes a row; the eighth column holds the surprise levels.
const std::array<int, LevelsParameters::levelsPerDay> LevelsParameters::difficultyProfileDay = {
    1, 1, 2, 2, 2, 2, 2, 52, 2, 3, 2,
    3, 2, 3, 3, 3, 3, 3, 53, 2, 3, 3,
    3, 3, 3, 4, 3, 4, 3, 54, 3, 3, 4,
    3, 3, 4, 3, 4, 3, 4, 55, 3, 3, 4,
    4, 3, 4, 3, 4, 5, 4, 55, 4, 5, 4,
    4, 4, 3, 4, 3, 5, 4, 55, 4, 3, 6,
    4, 4, 3, 5, 3, 5, 6, 56, 5, 4, 5,
    5, 4, 3, 5, 4, 6, 5, 56, 4, 3, 6,
    5, 6, 6, 5, 4, 5, 6, 56, 4, 5, 6,
    5, 4, 6, 6, 5, 7, 6, 57, 5, 6, 5,
    7, 4, 6, 5, 6, 7, 6, 57, 5, 6, 5,
    7, 6, 7, 6, 7, 6, 6, 57, 5, 7, 7,
    5, 7, 8, 6, 8, 7, 8, 58, 7, 8, 7,
    8, 9, 8, 7, 6, 7, 8, 59, 5, 6, 7,
    8, 9, 7, 8, 7, 7, 8, 58, 7, 8, 7,
    8, 9, 4, 5, 6, 7, 8, 57, 5, 4, 6,
    7, 7, 5, 6, 5, 6, 6, 58, 6, 7, 5,
    4, 7, 5, 8, 5, 9, 6, 59, 6, 7, 5,
    4, 7, 9, 6, 8, 7, 6, 58, 7, 5, 4,
    8, 7, 6, 9, 6, 6, 8, 59, 6, 5, 4,
    7, 6, 8, 9, 7, 5, 7, 58, 6, 4, 5,
    8, 7, 9, 6, 7, 6, 7, 59, 7, 6, 5,
    8, 6, 8, 9, 5, 4, 8, 59, 6, 7, 8,
    9, 6, 8, 7, 4, 6, 7, 58, 7, 6, 8,
    7, 5, 7, 6, 5, 7, 8, 59, 6, 7, 8,
    7, 5, 8, 7, 6, 5, 8, 58, 5, 6, 7,
    8, 9, 5, 7, 6, 6, 7, 59, 6, 8, 6,
    5, 8, 7, 6, 7, 5, 8, 58, 7, 6, 8,
    6, 5, 6, 7, 8, 7, 6, 59, 6,
};

// All seven days share one profile, so a change to it alters every day and counts seven times
// against the runs below.
const LevelsParameters::DayArrays LevelsParameters::difficultyArray = {
    difficultyProfileDay, difficultyProfileDay, difficultyProfileDay, difficultyProfileDay,
    difficultyProfileDay, difficultyProfileDay, difficultyProfileDay};

namespace {
// The length is the number of consecutive table indexes that share the value.
struct Run {
    int length;
    int value;
};

// The table profile as runs of equal values, in table index order.
constexpr std::array<Run, 33> kTableRuns = {{
    {14, 1}, {63, 2}, {7, 52}, {217, 3}, {7, 53}, {196, 4},
    {7, 54}, {161, 5}, {21, 55}, {154, 6}, {21, 56}, {98, 7},
    {21, 57}, {49, 8}, {7, 58}, {7, 9}, {7, 59}, {7, 5},
    {7, 6}, {42, 7}, {35, 8}, {7, 58}, {14, 9}, {63, 4},
    {161, 5}, {259, 6}, {245, 7}, {7, 57}, {161, 8}, {42, 58},
    {56, 9}, {49, 59}, {7, 6},
}};
}  // namespace

int LevelsParameters::GetMaxLevels(int idDay) {
    // Unlike the level-table lookup, a bad day index throws here instead of giving an empty
    // result.
    if (idDay < 0 || idDay >= dayCount) throw std::out_of_range("no day index " + std::to_string(idDay));
    return static_cast<int>(difficultyArray[static_cast<std::size_t>(idDay)].size());
}

std::vector<std::vector<int>> LevelsParameters::GetSurpriseLevelsIndexes() {
    std::vector<std::vector<int>> days;
    days.reserve(dayCount);
    for (std::span<const int> profile : difficultyArray) {
        std::vector<int>& day = days.emplace_back();
        // Values above 49 mark surprise levels. The result holds positions within the day, not
        // table indexes: 7 for the first 52, then 18 for the 53.
        for (std::size_t i = 0; i < profile.size(); ++i)
            if (profile[i] > 49) day.push_back(static_cast<int>(i));
    }
    return days;
}

std::vector<int> LevelsParameters::initialDifficultyProfileWords() {
    std::vector<int> profile;
    profile.reserve(tableSize);
    // Indexes 0 to 13 get 1, 14 to 76 get 2, and 77 to 83 get 52. The runs add up to 2219, which
    // is seven days of 317 levels. Supply matches demand: a day has two levels of value 1, and 7 x
    // 2 = 14 is the length of that run.
    for (const Run& run : kTableRuns) profile.insert(profile.end(), static_cast<std::size_t>(run.length), run.value);
    return profile;
}

// The language is ignored, so one order serves all of them. Levels already saved keep their place;
// a day is only extended at its end.
void LevelsParameters::SetLevelOrder(int /*iLang*/) {
    const std::vector<int> table = initialDifficultyProfileWords();
    const int n = static_cast<int>(table.size());
    SaveManager& saves = SaveManager::Instance();
    const std::vector<std::vector<int>> saved = saves.LoadLevelOrder();

    std::vector<int> changed;
    std::vector<bool> taken(table.size(), false);
    for (int d = 0; d < dayCount; ++d) {
        const std::vector<int>& order = saved[static_cast<std::size_t>(d)];
        // With nothing saved yet, every day is empty and therefore listed. Indexes are marked as
        // taken for all days, changed or not, so that no new draw repeats one already in use.
        if (order.size() != difficultyArray[static_cast<std::size_t>(d)].size()) changed.push_back(d);
        // Entries that are not table indexes take nothing; they are kept as saved.
        for (int entry : order)
            if (entry >= 0 && entry < n) taken[static_cast<std::size_t>(entry)] = true;
    }
    if (changed.empty()) return;

    // The free table indexes of each difficulty value; each draw takes one uniformly and removes it.
    std::map<int, std::vector<int>> freeByValue;
    // A value may occur in several runs, and its indexes are gathered in one pool: 59 has runs of
    // 7 and 49, giving 56 for eight such levels on each of seven days.
    for (int t = 0; t < n; ++t)
        if (!taken[static_cast<std::size_t>(t)]) freeByValue[table[static_cast<std::size_t>(t)]].push_back(t);

    engine::RandomSource& random = *engine::Engine::Current().services().random;
    std::vector<std::vector<int>> orders = saved;
    for (int d : changed) {
        const std::span<const int> profile = difficultyArray[static_cast<std::size_t>(d)];
        std::vector<int>& order = orders[static_cast<std::size_t>(d)];
        DebugMe::Instance().LogMe("Jour à changer : " + std::to_string(d) + ", taille actuelle " +
                                  std::to_string(order.size()) + ", taille désirée " + std::to_string(profile.size()));
        for (std::size_t i = order.size(); i < profile.size(); ++i) {
            // Indexing the map creates an empty pool for a value with no free index, so that case
            // also ends in the check below.
            std::vector<int>& pool = freeByValue[profile[i]];
            if (pool.empty()) {
                engine::Log::Error("Level order of day " + std::to_string(d) + ": no free table index of difficulty " +
                                   std::to_string(profile[i]) + " for level " + std::to_string(i) +
                                   "; the saved orders are damaged, the day stays at " + std::to_string(order.size()) +
                                   " levels");
                // Stops the day instead of skipping the level, because position i in the order
                // must match profile[i]; a skip would shift all later levels to the wrong
                // difficulty.
                break;
            }
            const int pick = random.Range(0, static_cast<int>(pool.size()));
            order.push_back(pool[static_cast<std::size_t>(pick)]);
            // Filling the gap with the last element removes the pick without shifting the rest.
            // From {0, 1, 2, 3} a pick of 1 leaves {0, 3, 2}; the changed order does not matter,
            // as the next pick is random.
            pool[static_cast<std::size_t>(pick)] = pool.back();
            pool.pop_back();
        }
    }
    // Written once after all days are handled. A day left short is saved short, so the next call
    // finds it changed and tries again.
    saves.SaveLevelOrder(orders);
}

// A language without a table yields an empty one, so check the size before indexing.
const LevelTable& LevelsParameters::GetDatabaseWords(int lang) { return LevelTables::Get(lang); }
