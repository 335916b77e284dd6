#include "Scripts/Debug/DebugMe.h"

#include "Scripts/Managers/ManagerInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

void DebugMe::BindMethods(engine::MethodTable<DebugMe>& m) { m.Add("CallMeMaybe", &DebugMe::CallMeMaybe); }
ENGINE_REGISTER_SCRIPT(DebugMe);

DebugMe& DebugMe::Instance() {
    auto [instance, created] = ManagerInstance<DebugMe>::Get(_instance, "DebugMe");
    if (created) instance->Init();
    return *instance;
}

void DebugMe::Init() { engine().DontDestroyOnLoad(gameObject()); }

void DebugMe::LogMe(const std::string& str) {
    if (engine::LogSink* sink = engine().services().devLog) sink->Write(engine::LogLevel::Info, str);
}
