/*
 * Prepares the saved and shared state at start-up, then leaves for the next scene. On a first
 * launch it fills TheTransporter with the day, language, level 0 and localized day names; on a
 * version change it just redoes the level order and stores the version. Both paths then join to
 * set the language from the save and get the level data before the scene is loaded.
 */
#include "Scripts/Logo/LogoTimer.h"

#include <string>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

void LogoTimer::BindMethods(engine::MethodTable<LogoTimer>&) {}
ENGINE_REGISTER_SCRIPT(LogoTimer);

int LogoTimer::DayIndexOfWeekday(int dayOfWeek) {
    // Sunday's 0 is treated as 7 so that it ends the week: Sunday gives 6, Monday's 1 gives 0.
    const int n = dayOfWeek == 0 ? 7 : dayOfWeek;
    return n - 1;
}

void LogoTimer::Start() {
    DebugMe::Instance().CallMeMaybe();
    SaveManager& saves = SaveManager::Instance();
    TheTransporter& transporter = TheTransporter::Instance();
    engine::Services& services = engine().services();
    const std::string version = services.app ? services.app->Version() : std::string();
    if (saves.FirstLaunch()) {
        fl = true;
        LevelsParameters::SetLevelOrder(saves.LoadLang());
        // Without a date service the weekday falls back to 1, which becomes day index 0, Monday.
        const int w = services.date ? services.date->Today().dayOfWeek : 1;
        const int day = DayIndexOfWeekday(w);
        transporter.currentDay = day;
        transporter.currentLang = saves.LoadLang();
        transporter.currentLevel = 0;
        // Localization keys count days from 1, so day index 0 reads "day1text" and "coffee1".
        const std::string n = std::to_string(day + 1);
        LocalizationManager& texts = LocalizationManager::Instance();
        transporter.SetDayFullName(texts.GetFieldLocalized("day" + n + "text"), texts.GetFieldLocalized("coffee" + n));
        transporter.firstLaunch = true;
        saves.SetCurrentAppVersion();
    } else if (saves.GetLastAppVersion() != version) {
        LevelsParameters::SetLevelOrder(saves.LoadLang());
        saves.SetCurrentAppVersion();
    }
    transporter.SetLangFromSave();
    transporter.GetLevelsDB();
    // Comes last because the play state must be filled before the next scene's scripts read it; fl
    // is true just when the first-launch branch ran.
    ScenesManager::Instance().loadScene(fl ? "game" : "menu", LoadingMode::Black, GameParameters::logoTimeTransition, false);
}
