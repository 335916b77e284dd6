#include "Scripts/Managers/ColorsManager.h"

#include <stdexcept>
#include <string>

#include "Scripts/Managers/ManagerInstance.h"
#include "engine/core/Engine.h"

void ColorsManager::BindMethods(engine::MethodTable<ColorsManager>& m) {
    m.Add("CallMeMaybe", &ColorsManager::CallMeMaybe);
}
ENGINE_REGISTER_SCRIPT(ColorsManager);

ColorsManager& ColorsManager::Instance() {
    ColorsManager* instance = ManagerInstance<ColorsManager>::Get(_instance, "ColorsManager").first;
    instance->Init();
    return *instance;
}

void ColorsManager::Init() {
    if (init) return;
    engine().DontDestroyOnLoad(gameObject());
    init = true;
}

// A manager placed in a scene and not yet reached through Instance.
void ColorsManager::Start() {
    if (!init) Init();
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float ReadByte(std::string_view hex, std::size_t at) {
    std::string_view pair = hex.substr(at, 2);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    while (!pair.empty() && pair.back() == ' ') pair.remove_suffix(1);
    int value = 0;
    for (char c : pair) {
        const int digit = HexDigit(c);
        if (digit < 0) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
        value = value * 16 + digit;
    }
    if (pair.empty()) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

engine::Color ColorsManager::HexToColor(std::string_view hex) {
    if (hex.size() < 6) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
    return {ReadByte(hex, 0), ReadByte(hex, 2), ReadByte(hex, 4), 1.0f};
}
