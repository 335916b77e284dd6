#include "Scripts/Managers/InputSwitchManager.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Scripts/Managers/ManagerInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void InputSwitchManager::BindMethods(engine::MethodTable<InputSwitchManager>& m) {
    m.Add("CallMeMaybe", &InputSwitchManager::CallMeMaybe);
    m.Add("Authorize", &InputSwitchManager::Authorize);
    m.Add("Unauthorize", &InputSwitchManager::Unauthorize);
}
ENGINE_REGISTER_SCRIPT(InputSwitchManager);

namespace {

using Route = InputSwitchManager::Route;

// The routing table of the whole game: the touched object's exact name, then what its
// touch-down, drag and touch-up do (null: nothing). One row per name.
const std::vector<Route>& RoutingTable() {
    static const std::vector<Route> rows = {
    };
    return rows;
}

const std::unordered_map<std::string_view, const Route*>& RoutesByName() {
    static const std::unordered_map<std::string_view, const Route*> byName = [] {
        std::unordered_map<std::string_view, const Route*> map;
        for (const Route& row : RoutingTable())
            if (!map.emplace(row.name, &row).second)
                throw std::logic_error("the routing table names \"" + std::string(row.name) + "\" twice");
        return map;
    }();
    return byName;
}

}  // namespace

const InputSwitchManager::Route* InputSwitchManager::FindRoute(std::string_view name) {
    const auto& byName = RoutesByName();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

InputSwitchManager& InputSwitchManager::Instance() {
    InputSwitchManager* instance = ManagerInstance<InputSwitchManager>::Get(_instance, "InputSwitchManager").first;
    instance->Init();
    return *instance;
}

void InputSwitchManager::Init() {
    if (init) return;
    engine().DontDestroyOnLoad(gameObject());
    init = true;
}

// A manager placed in a scene and not yet reached through Instance.
void InputSwitchManager::Start() {
    if (!init) Init();
}

void InputSwitchManager::InputDown(engine::GameObject& go, engine::Vec2 pos) {
    Notify(TouchCall::Down, go, pos, false);
    // Every touch-down on an element ends a pending tap, also while the gate is closed.
    _levelSelected = false;
    _langSelected = false;
    if (!_controlAuthorized) return;
    Dispatch(TouchCall::Down, go, pos);
}

void InputSwitchManager::InputPressing(engine::GameObject& go, engine::Vec2 pos) {
    Notify(TouchCall::Pressing, go, pos, false);
    if (!_controlAuthorized) return;
    Dispatch(TouchCall::Pressing, go, pos);
}

// Never clears the selection state: only the next touch-down does.
void InputSwitchManager::InputUp(engine::GameObject& go, engine::Vec2 pos) {
    Notify(TouchCall::Up, go, pos, false);
    if (!_controlAuthorized) return;
    Dispatch(TouchCall::Up, go, pos);
}

void InputSwitchManager::Dispatch(TouchCall call, engine::GameObject& go, engine::Vec2 pos) {
    Notify(call, go, pos, true);
    const Route* row = FindRoute(go.name());
    if (!row) return;
    const TouchAction action = call == TouchCall::Down ? row->down : call == TouchCall::Pressing ? row->pressing : row->up;
    if (action) (this->*action)(go, pos);
}

void InputSwitchManager::Notify(TouchCall call, engine::GameObject& go, engine::Vec2 pos, bool routed) {
    if (touchHook) touchHook(call, go, pos, routed);
}
