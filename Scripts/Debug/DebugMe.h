#pragma once
// The developer-tools object of the running game; for now the sink of developer messages.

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

private:
    void Init();

    static inline engine::Ref<DebugMe> _instance;
};
