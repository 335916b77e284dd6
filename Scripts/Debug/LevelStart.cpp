/*
 * Puts the save, the play state and the day title into the state a level needs before it is
 * opened. The steps depend on their order: the language and day are checked before anything is
 * changed, then the level orders and data are set up, and only then can the level be checked
 * against the day's count.
 */
#include "Scripts/Debug/LevelStart.h"

#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"

std::optional<std::string> LevelStart::Prepare(int lang, int day, int level) {
    if (lang < 0 || lang >= GameParameters::langCount) return "language " + std::to_string(lang) + " is not 0 to 9";
    if (day < 0 || day >= LevelsParameters::dayCount) return "day " + std::to_string(day) + " is not 0 to 6";
    SaveManager::Instance().SaveLang(lang);
    TheTransporter& play = TheTransporter::Instance();
    play.currentLang = lang;
    play.currentDay = day;
    LevelsParameters::SetLevelOrder(lang);
    play.GetLevelsDB();
    const int count = play.GetDayLevelsCount(day);
    // A refusal here comes after the language has been saved and the current language and day set;
    // only currentLevel and what follows are left alone.
    if (level < 0 || level >= count)
        return "level " + std::to_string(level) + " is outside day " + std::to_string(day) + "'s order (0 to " +
               std::to_string(count - 1) + ")";
    play.currentLevel = level;
    LocalizationManager& texts = LocalizationManager::Instance();
    // Text keys count days from 1: day 0 reads "day1text" and "coffee1".
    const std::string n = std::to_string(day + 1);
    play.SetDayFullName(texts.GetFieldLocalized("day" + n + "text"), texts.GetFieldLocalized("coffee" + n));
    play.firstLaunch = false;
    return std::nullopt;
}
