#pragma once
// The play state handed from scene to scene: the current language, day and level, the day title,
// how the menu and the game screen were reached, and the level data loaded for the language.

#include <string>
#include <vector>

#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

class TheTransporter : public engine::Script {
    ENGINE_SCRIPT(TheTransporter)
public:
    // The stored instance, else the first object carrying the class, else a new "TheTransporter"
    // (only that one gets Init).
    static TheTransporter& Instance();

    void Init();
    void CallMeMaybe() {}

    // Loads the saved day orders, the table of currentLang, the table profile and the surprise data.
    void GetLevelsDB();

    // Look-ups in the loaded data. A day, level or saved entry out of range throws
    // std::out_of_range, which ends the calling engine callback with a logged error.
    int GetDayLevelsCount(int idDay) const;
    int GetDayLevelsCount() const { return GetDayLevelsCount(currentDay); }
    int GetLevelDifficulty(int idDay, int idLevel) const;
    const WordSet& GetLevel(int idDay, int idLevel) const;
    // The clue reward of a surprise level, 0 for any other level index.
    int GetCluesEarnedByDayAndLevel(int day, int level) const;

    void SetDayFullName(const std::string& str, const std::string& str2) { currentLevelFullName = str + " " + str2; }
    void SetLangFromSave();

    int GetLang() const { return currentLang; }
    void SetLang(int lng) { currentLang = lng; }
    int GetDay() const { return currentDay; }
    void SetDay(int day) { currentDay = day; }
    int GetLevel() const { return currentLevel; }
    void SetLevel(int lvl) { currentLevel = lvl; }
    const std::string& GetDayFullName() const { return currentLevelFullName; }
    bool GetComeBackFromGame() const { return comeBackFromGame; }
    void SetComeBackFromGame(bool bl) { comeBackFromGame = bl; }
    bool GetFirstLaunch() const { return firstLaunch; }
    void SetFirstLaunch(bool bl) { firstLaunch = bl; }
    bool GetComeBackFromFinishedDay() const { return comeBackFromFinishedDay; }
    void SetComeBackFromFinishedDay(bool bl) { comeBackFromFinishedDay = bl; }

    // Empty until GetLevelsDB has run.
    std::vector<std::vector<int>> levelsOrder;
    std::vector<int> initialDifficultyProfile;
    // The language's own table, shared, never copied.
    const LevelTable* wordsDBstring = nullptr;
    int currentLang = 0;
    int currentDay = 0;
    int currentLevel = 0;
    // Empty while absent.
    std::string currentLevelFullName;
    bool comeBackFromGame = false;
    bool firstLaunch = false;
    std::vector<std::vector<int>> surpriseIndexes;
    // The reward table of LevelsParameters itself.
    const LevelsParameters::DayArrays* surpriseCluesEarned = nullptr;
    bool comeBackFromFinishedDay = false;
    std::string LastRDString;

private:
    // The table index that day `idDay` plays at `idLevel`, checked against the table profile.
    int TableIndexAt(int idDay, int idLevel) const;

    static inline engine::Ref<TheTransporter> _instance;
};
