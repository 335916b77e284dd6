#pragma once
// The developer-tools object of the running game: the sink of developer messages, and in
// developer mode the keys L and O (listings of the level data), E (erases every save) and C
// (500 clues), tested on every frame.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

class DebugMe : public engine::Script {
    ENGINE_SCRIPT(DebugMe)
public:
    // Never null; creates "DebugMe" (kept across scene loads) when there is none.
    static DebugMe& Instance();

    void CallMeMaybe() {}
    // Goes to the developer log sink of the services when there is one, else nowhere.
    void LogMe(const std::string& str);
    // Empties the whole preference storage, plain and encrypted entries alike.
    void DeleteSaves();

    // The held-key tests; only in developer mode, and only with a keyboard.
    void Update() override;

private:
    void Init();
    void GiveClues();
    // "Day d, Level l" and then "   " + word for the first six levels of each day.
    void PrintLevels();
    // One line per day: every table index of its saved order followed by ", ".
    void PrintOrder();

    static inline engine::Ref<DebugMe> _instance;
};
