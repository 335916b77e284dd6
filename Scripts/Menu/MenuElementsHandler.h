#pragma once
// The two screens of the menu: the days screen (seven day buttons with their progress rings)
// and one day's level list with its header, side by side 500 units apart, and the slides
// between them behind the input gate.

#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class MenuElementsHandler : public engine::Script {
    ENGINE_SCRIPT(MenuElementsHandler)
public:
    // The stored instance, else the first active object carrying the class, else a new
    // "MenuElementsHandler"; Init runs on every access and acts once.
    static MenuElementsHandler& Instance();
    // The days screen's handler when the scene has one; never makes one.
    static MenuElementsHandler* Existing();

    void Start() override;
    // Finds the screens, loads the ring sprites, shows the days screen, or the current day's
    // list at once when coming back from an unfinished day.
    void Init();

    void SetDaysProgress();
    void SetTitle(int idDay);
    void SetDayProgress(int myDay);
    void GoToLevels(bool animate);
    void GoToMenu();

    // Animation callbacks.
    void MainTranslate(float xPos);
    void LevelsTranslateIn(float xPos);
    void LevelsTranslateOut(float xPos);
    void StartOfRotation();
    void EndOfRotation();

    bool IsInLevels() const { return inLevels; }

    engine::Ref<engine::GameObject> mainCanvas;
    engine::Ref<engine::GameObject> cluesCanvas;
    engine::Ref<engine::GameObject> LevelsCanvas;
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Text> myText2;
    engine::Ref<engine::Image> dayProgress;
    engine::Ref<engine::Image> dayBgProgress;
    engine::Ref<engine::Text> dayProgressText;
    std::array<int, 7> dayProgressArray{};
    std::array<std::shared_ptr<const engine::Sprite>, 7> dayProgressSprites;
    std::array<std::shared_ptr<const engine::Sprite>, 7> dayProgressBgSprites;
    static inline float deltaAnimValue = 500;
    bool inLevels = false;

private:
    // A slide started during another takes the screens from where they are.
    void Slide(float leavingFrom, float leavingTo, const char* leavingUpdate, float arrivingFrom, float arrivingTo,
               const char* arrivingUpdate);
    float MainX() const;
    float LevelsX() const;

    static inline engine::Ref<MenuElementsHandler> _instance;
    bool init = false;
};
