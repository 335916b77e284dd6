#pragma once
// Everything the game keeps between runs, read from and written to the preference stores on
// every call: first launch, language, version, level orders, clues, colour, progress, rating.

#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Parameters/GameParameters.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class PreferenceStores;
}

class SaveManager : public engine::Script {
    ENGINE_SCRIPT(SaveManager)
public:
    // The stored instance, else the first object carrying the class, else a new "SaveManager"
    // (only that one gets Init).
    static SaveManager& Instance();

    void Init();
    void CallMeMaybe() {}

    // True on the first launch: sets the flag and saves the system language's index.
    bool FirstLaunch();
    // The saved language index: 0 when absent; a value outside 0 to 9 reads as English (1).
    int LoadLang();
    void SaveLang(int idLang);
    void SetCurrentAppVersion();
    std::string GetLastAppVersion();

    int LoadClues();
    void SaveClues(int nb);
    std::string LoadLastColor();
    void SaveLastColor(GameParameters::colorsList col);

    int LoadDayProgression(int lang, int idDay);
    void SaveDayProgression(int lang, int idDay, int progression);
    void SaveProgressionWords(int lang, int idDay, int idLevel, const std::vector<int>& currentWords);
    // The saved word progress, or the one-element array {99} when there is none.
    std::vector<int> LoadProgressionWords(int lang, int idDay, int idLevel);
    void DeleteProgressionWords(int lang, int idDay, int idLevel);

    // Writes days 0 to 6 (further lists are ignored) in one transaction of the stores.
    void SaveLevelOrder(const std::vector<std::vector<int>>& levelOrder);
    // Seven arrays, day 0 first; an absent or damaged day is empty.
    std::vector<std::vector<int>> LoadLevelOrder();

    bool HasRatedGame();
    void RateGame();
    // Every day complete in the play state's current language.
    bool IsGameFinished();

    // The language index of a system language code ("pt", "nb", "en-GB"); English for any other.
    static int LanguageIndexOf(std::string_view languageCode);
    // Composed keys; language 0 to 9, day 0 to 6 and level 0 or more, else std::out_of_range.
    static std::string DayProgressionKey(int lang, int idDay);
    static std::string ProgressionWordsKey(int lang, int idDay, int idLevel);
    static std::string LevelOrderKey(int idDay);
    // Every key the game may keep in the encrypted store, for the store to carry its values from
    // one key file to another.
    static std::vector<std::string> SecureKeyNames();

private:
    static engine::PreferenceStores& Stores();

    static inline engine::Ref<SaveManager> _instance;
    // The last damaged "Lang" value reported, so that it is said once.
    int reportedLang_ = 0;
};
