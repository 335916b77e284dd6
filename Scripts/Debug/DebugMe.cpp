/*
 * Gives the running game a single developer object that polls the keyboard and turns held keys
 * into actions on the saves and the level data. Update is the one entry to those actions, and the
 * two listings write through LogMe, so without a developer log sink they produce nothing. Since
 * keys are tested as held, an action repeats on each frame until its key is let go.
 */
#include "Scripts/Debug/DebugMe.h"

#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"

void DebugMe::BindMethods(engine::MethodTable<DebugMe>& m) { m.Add("CallMeMaybe", &DebugMe::CallMeMaybe); }
ENGINE_REGISTER_SCRIPT(DebugMe);

namespace {
constexpr int kListedLevels = 6;
constexpr int kCluesGiven = 500;
}  // namespace

DebugMe& DebugMe::Instance() {
    auto [instance, created] = ManagerInstance<DebugMe>::Get(_instance, "DebugMe");
    // Init runs only for an object that was just created; one that already existed is returned as
    // it is.
    if (created) instance->Init();
    return *instance;
}

void DebugMe::Init() { engine().DontDestroyOnLoad(gameObject()); }

void DebugMe::LogMe(const std::string& str) {
    if (engine::LogSink* sink = engine().services().devLog) sink->Write(engine::LogLevel::Info, str);
}

void DebugMe::Update() {
    engine::Engine& e = engine();
    // A desktop keyboard's E would otherwise wipe every save of a player.
    if (!e.settings().developer) return;
    const engine::Input& input = e.input();
    if (!input.keyboardPresent()) return;
    // The tests are independent, so several held keys act in the same frame, in this order: with E
    // and C together the saves are erased first and the clues written afterwards.
    if (input.GetKey(engine::Key::L)) PrintLevels();
    if (input.GetKey(engine::Key::O)) PrintOrder();
    if (input.GetKey(engine::Key::E)) DeleteSaves();
    if (input.GetKey(engine::Key::C)) GiveClues();
}

void DebugMe::DeleteSaves() {
    engine::PreferenceStores* stores = engine().services().prefs.get();
    if (!stores) {
        engine::Log::Error("No preference stores: there are no saves to delete");
        return;
    }
    stores->Secure().DeleteAll();
}

// Sets the saved balance to kCluesGiven instead of adding to it, so repeating it on each frame of
// a held key does not pile up clues.
void DebugMe::GiveClues() { SaveManager::Instance().SaveClues(kCluesGiven); }

void DebugMe::PrintLevels() {
    TheTransporter& transporter = TheTransporter::Instance();
    for (int day = 0; day < 7; ++day) {
        for (int level = 0; level < kListedLevels; ++level) {
            LogMe("Day " + std::to_string(day) + ", Level " + std::to_string(level));
            for (const std::string& word : transporter.GetLevel(day, level)) LogMe("   " + word);
        }
    }
}

void DebugMe::PrintOrder() {
    for (const std::vector<int>& order : SaveManager::Instance().LoadLevelOrder()) {
        std::string line;
        for (int index : order) line += std::to_string(index) + ", ";
        LogMe(line);
    }
}
