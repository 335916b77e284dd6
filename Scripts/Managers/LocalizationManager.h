#pragma once
// Puts the interface texts on screen in the saved language: fills the shown labels named after
// label keys, looks texts up by key and draws one of a text's "#"-separated alternatives.

#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Parameters/InterfaceTexts.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

class LocalizationManager : public engine::Script {
    ENGINE_SCRIPT(LocalizationManager)
public:
    // The stored instance while it lives, else the first active object carrying the class
    // (adopted as it is), else a new "LocalizationManager", the only one that gets Init.
    static LocalizationManager& Instance();

    // Keeps the manager alive across scene loads.
    void Init();
    void CallMeMaybe() {}

    // A pass in the saved language.
    void SetSceneLocalized();
    // Fills every shown label whose object name is a label key: a plain label gets the text
    // with "***" replaced by the language's name, unless the text holds "#"; a rich label gets
    // the text as stored. Any language outside 0 to 9 is English.
    void SetGameLangage(int lang);

    // The key's text in the saved language; a name that is not a key gives the language's name.
    std::string GetFieldLocalized(std::string_view idLabel);
    // One "#"-separated piece of the key's text in the saved language, drawn uniformly; a name
    // that is not a key gives "".
    std::string GetRandomField(std::string_view idLabel);

    // The table of a language index; any other value gives the English table.
    static const std::vector<std::string>& GetArrayLocalization(int lang);
    static const InterfaceTexts::KeyMap& GetLabelToInt();

    static const std::vector<std::string>& GetArrayLocalizationAL();
    static const std::vector<std::string>& GetArrayLocalizationEN();
    static const std::vector<std::string>& GetArrayLocalizationES();
    static const std::vector<std::string>& GetArrayLocalizationFR();
    static const std::vector<std::string>& GetArrayLocalizationIT();
    static const std::vector<std::string>& GetArrayLocalizationSW();
    static const std::vector<std::string>& GetArrayLocalizationPO();
    static const std::vector<std::string>& GetArrayLocalizationRU();
    static const std::vector<std::string>& GetArrayLocalizationNL();
    static const std::vector<std::string>& GetArrayLocalizationNO();

private:
    static int SavedLang();

    static inline engine::Ref<LocalizationManager> _instance;
};
