/*
 * Keeps one object alive across scenes and answers level look-ups from data loaded in one step. A
 * look-up goes from day and level through the saved order to a table index, which then selects
 * both the difficulty and the word set. The language must be set before GetLevelsDB, and
 * GetLevelsDB must run before the look-ups, which otherwise throw.
 */
#include "Scripts/TheTransporter.h"

#include <stdexcept>
#include <string>

#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"

void TheTransporter::BindMethods(engine::MethodTable<TheTransporter>& m) {
    m.Add("CallMeMaybe", &TheTransporter::CallMeMaybe);
}
ENGINE_REGISTER_SCRIPT(TheTransporter);

TheTransporter& TheTransporter::Instance() {
    auto [instance, created] = ManagerInstance<TheTransporter>::Get(_instance, "TheTransporter");
    if (created) instance->Init();
    return *instance;
}

// Without this the object would be destroyed with its scene, and the play state with it.
void TheTransporter::Init() { engine().DontDestroyOnLoad(gameObject()); }

void TheTransporter::GetLevelsDB() {
    levelsOrder = SaveManager::Instance().LoadLevelOrder();
    // The table is picked from currentLang at this moment; a later SetLang changes only the index,
    // so this method must run again to switch tables.
    wordsDBstring = &LevelsParameters::GetDatabaseWords(currentLang);
    initialDifficultyProfile = LevelsParameters::initialDifficultyProfileWords();
    surpriseIndexes = LevelsParameters::GetSurpriseLevelsIndexes();
    surpriseCluesEarned = &LevelsParameters::surpriseCluesEarned;
}

void TheTransporter::SetLangFromSave() { currentLang = SaveManager::Instance().LoadLang(); }

int TheTransporter::GetDayLevelsCount(int idDay) const {
    if (idDay < 0 || static_cast<std::size_t>(idDay) >= levelsOrder.size())
        throw std::out_of_range("no loaded order for day " + std::to_string(idDay));
    return static_cast<int>(levelsOrder[static_cast<std::size_t>(idDay)].size());
}

int TheTransporter::TableIndexAt(int idDay, int idLevel) const {
    const int count = GetDayLevelsCount(idDay);
    if (idLevel < 0 || idLevel >= count)
        throw std::out_of_range("day " + std::to_string(idDay) + " has no level " + std::to_string(idLevel));
    const int entry = levelsOrder[static_cast<std::size_t>(idDay)][static_cast<std::size_t>(idLevel)];
    // The entry comes from saved data, so it is checked before anything indexes with it;
    // GetLevelDifficulty relies on this check.
    if (entry < 0 || static_cast<std::size_t>(entry) >= initialDifficultyProfile.size())
        throw std::out_of_range("saved order of day " + std::to_string(idDay) + " holds " + std::to_string(entry) +
                                " at level " + std::to_string(idLevel) + ", which is not a table index");
    return entry;
}

int TheTransporter::GetLevelDifficulty(int idDay, int idLevel) const {
    return initialDifficultyProfile[static_cast<std::size_t>(TableIndexAt(idDay, idLevel))];
}

const WordSet& TheTransporter::GetLevel(int idDay, int idLevel) const {
    const int entry = TableIndexAt(idDay, idLevel);
    // TableIndexAt checked the entry against the profile only, and the language's table may have
    // another length.
    if (!wordsDBstring || static_cast<std::size_t>(entry) >= wordsDBstring->size())
        throw std::out_of_range("the level table of language " + std::to_string(currentLang) + " has no entry " +
                                std::to_string(entry));
    return (*wordsDBstring)[static_cast<std::size_t>(entry)];
}

int TheTransporter::GetCluesEarnedByDayAndLevel(int day, int level) const {
    if (day < 0 || static_cast<std::size_t>(day) >= surpriseIndexes.size() || !surpriseCluesEarned)
        throw std::out_of_range("no surprise data for day " + std::to_string(day));
    const std::vector<int>& indexes = surpriseIndexes[static_cast<std::size_t>(day)];
    const std::span<const int> rewards = (*surpriseCluesEarned)[static_cast<std::size_t>(day)];
    // The position in the day's surprise list selects the reward: with indexes {4, 9, 15}, level 9
    // gives k = 1 and rewards[1], while level 10 matches nothing and earns 0.
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        if (indexes[k] != level) continue;
        if (k >= rewards.size()) throw std::out_of_range("no clue reward for surprise " + std::to_string(k));
        return rewards[k];
    }
    return 0;
}
