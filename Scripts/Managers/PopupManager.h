#pragma once
// The scene's popup: a dimmer and one window that slides up from below with one of five panels
// (settings, language, rate, rate with reward, end of game), and the rate-with-reward gift.

#include <array>
#include <memory>
#include <vector>

#include "Scripts/Managers/PopupPanelId.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

class PopupManager : public engine::Script {
    ENGINE_SCRIPT(PopupManager)
public:
    static PopupManager& Instance();
    // The scene's popup when there is one; never makes one.
    static PopupManager* Existing();

    void Start() override;

    void Init();
    void SetPanel(int idPanel);
    void ShowPopup(float height);
    void HidePopup();
    void SetLanguage(int idLang);
    bool isShown() const;
    int GetActivePanelID() const { return activePanelID; }
    // The accept button of the rate-with-reward panel: 5 clues, the rating, the stars.
    void RateBisGift();
    void RateBisAnimate();
    void RateBisAnimate2();
    void RateBisAnimate3();
    void RateBisAnimate4();
    void UpdateBGColor(engine::Color col);
    void MoveGuiElement(engine::Vec2 position);
    void FadeInComplete();
    void FadeOutComplete();
    void WaitMe(float myFloat);

    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::GameObject> popupRectTransform;
    engine::Ref<engine::GameObject> closeImageDetect;
    std::array<engine::Ref<engine::GameObject>, 6> panels;
    std::vector<engine::Ref<engine::Image>> langButtons;
    std::vector<engine::Ref<engine::Text>> langTexts;
    engine::Ref<engine::Image> closeImage;
    std::shared_ptr<const engine::Sprite> panelBrown;
    std::shared_ptr<const engine::Sprite> panelYellow;
    std::shared_ptr<const engine::Sprite> closeBrown;
    std::shared_ptr<const engine::Sprite> closeYellow;
    engine::Ref<engine::Image> panelPopupImage;
    engine::Ref<engine::GameObject> rateBisStar1;
    engine::Ref<engine::GameObject> rateBisStar2;
    engine::Ref<engine::GameObject> rateBisStar3;
    engine::Ref<engine::GameObject> rateBisStar4;
    engine::Ref<engine::GameObject> rateBisStar5;
    engine::Ref<engine::Canvas> ppBackgroundCanvas;
    engine::Ref<engine::Canvas> ppPanelCanvas;
    int activePanelID = 0;

private:
    static inline engine::Ref<PopupManager> _instance;
    bool init = false;
    // The gift pays once per showing of its panel.
    bool giftStarted_ = false;
};
