#pragma once
// The persistent manager of touch input: the input gate, and the meaning of every touch chosen
// by the exact name of the touched object from one routing table.

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

class InputSwitchManager : public engine::Script {
    ENGINE_SCRIPT(InputSwitchManager)
public:
    // What a row of the routing table does with a touch on its object.
    using TouchAction = void (InputSwitchManager::*)(engine::GameObject& go, engine::Vec2 pos);
    struct Route {
        std::string_view name;  // exact, case-sensitive object name
        TouchAction down = nullptr;
        TouchAction pressing = nullptr;
        TouchAction up = nullptr;
    };
    // The row for an object name; null when the name is not routed.
    static const Route* FindRoute(std::string_view name);

    // The stored instance, else the first object carrying the class, else a new
    // "InputSwitchManager"; Init runs on every access and acts once.
    static InputSwitchManager& Instance();

    void Init();
    void CallMeMaybe() {}
    void Start() override;

    void Authorize() { _controlAuthorized = true; }
    void Unauthorize() { _controlAuthorized = false; }

    // A touch began, moved or ended on `go` at screen position `pos` (pixels).
    void InputDown(engine::GameObject& go, engine::Vec2 pos);
    void InputPressing(engine::GameObject& go, engine::Vec2 pos);
    void InputUp(engine::GameObject& go, engine::Vec2 pos);

    // The input gate: touches are acted on only while it is open.
    bool _controlAuthorized = true;

private:
    static inline engine::Ref<InputSwitchManager> _instance;
    bool init = false;

public:
    // The selection state that links a touch-down on a row with the touch-up completing a tap.
    engine::Vec2 _pointerPos{};
    int _levelIndex = 0;
    bool _levelLocked = false;
    bool _levelSelected = false;
    bool _langSelected = false;
    int _idLang = 0;

    // For tests: told of every call of the three touch operations (`routed` false), and of
    // those that pass the gate and reach the routing table (`routed` true).
    enum class TouchCall { Down, Pressing, Up };
    std::function<void(TouchCall call, engine::GameObject& go, engine::Vec2 pos, bool routed)> touchHook;

    // Every frame: the back key, open gate or not.
    void Update() override;

    // Rows of the game screen and its popup (actions of the routing table).
    void GameLetterTouched(engine::GameObject& go, engine::Vec2 pos);
    void CluesTouched(engine::GameObject& go, engine::Vec2 pos);
    void ResetTouched(engine::GameObject& go, engine::Vec2 pos);
    void GamePrevTouched(engine::GameObject& go, engine::Vec2 pos);
    void HowToPlayTouched(engine::GameObject& go, engine::Vec2 pos);
    void SettingsTouched(engine::GameObject& go, engine::Vec2 pos);
    void LangPanelTouched(engine::GameObject& go, engine::Vec2 pos);
    void RateTouched(engine::GameObject& go, engine::Vec2 pos);
    void RateGreenTouched(engine::GameObject& go, engine::Vec2 pos);
    void RateBisGreenTouched(engine::GameObject& go, engine::Vec2 pos);
    void PopupCloseTouched(engine::GameObject& go, engine::Vec2 pos);
    void ContactTouched(engine::GameObject& go, engine::Vec2 pos);
    void GoVelmoraTouched(engine::GameObject& go, engine::Vec2 pos);
    void RestoreTouched(engine::GameObject& go, engine::Vec2 pos);

    // Rows of the menu.
    void LevelRowDown(engine::GameObject& go, engine::Vec2 pos);
    void LevelRowUp(engine::GameObject& go, engine::Vec2 pos);
    void PrevDetectTouched(engine::GameObject& go, engine::Vec2 pos);
    void DayButtonTouched(engine::GameObject& go, engine::Vec2 pos);
    void LangRowDown(engine::GameObject& go, engine::Vec2 pos);
    void LangRowUp(engine::GameObject& go, engine::Vec2 pos);
    // The language change: orders completed, panel row, save, texts, play state, the days
    // screen's rings and an open list redrawn, the new table loaded.
    void ChangeLanguage(int idLang);

private:
    // The touch-up at `pos` lies less than 0.3 world units from the pending touch-down.
    bool IsTap(engine::Vec2 pos) const;
    void Quit();
    void Dispatch(TouchCall call, engine::GameObject& go, engine::Vec2 pos);
    void Notify(TouchCall call, engine::GameObject& go, engine::Vec2 pos, bool routed);
};
