/*
 * Runs one popup window, built from two templates, that shows one of several panels at a time.
 * SetPanel picks the content, ShowPopup slides the window in over a dimmed background and
 * HidePopup slides it out. The background's raycastTarget also serves as the record of whether the
 * popup is shown. Input is switched off when either slide starts and on again when its background
 * fade completes. The rating gift is a separate path: RateBisGift saves the reward, a timed star
 * animation follows, and RateBisAnimate4 closes the popup.
 */
#include "Scripts/Managers/PopupManager.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "Scripts/CluesCount.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Social/Rate.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

void PopupManager::BindMethods(engine::MethodTable<PopupManager>& m) {
    m.Add("UpdateBGColor", &PopupManager::UpdateBGColor);
    m.Add("MoveGuiElement", &PopupManager::MoveGuiElement);
    m.Add("FadeInComplete", &PopupManager::FadeInComplete);
    m.Add("FadeOutComplete", &PopupManager::FadeOutComplete);
    m.Add("WaitMe", &PopupManager::WaitMe);
    m.Add("RateBisAnimate2", &PopupManager::RateBisAnimate2);
    m.Add("RateBisAnimate3", &PopupManager::RateBisAnimate3);
    m.Add("RateBisAnimate4", &PopupManager::RateBisAnimate4);
}
ENGINE_REGISTER_SCRIPT(PopupManager);

namespace {
const Color kDimmed{0, 0, 0, 0.9f};
const Color kClear{0, 0, 0, 0};

std::string TwoDigits(int n) {
    char buffer[8];
    // Pads to two digits to match the object names: 3 gives "03", as in "buttonLang03".
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}
}  // namespace

PopupManager& PopupManager::Instance() {
    auto [instance, created] = ManagerInstance<PopupManager>::Get(_instance, "PopupManager");
    (void)created;
    // Also runs Init on an instance found in the scene, so the window exists whatever the order of
    // the Start calls.
    instance->Init();
    return *instance;
}

// Unlike Instance, this creates nothing, stores nothing and does not run Init. The caller must
// handle nullptr, and a manager whose refs may still be unset.
PopupManager* PopupManager::Existing() {
    if (PopupManager* alive = _instance.TryGet()) return alive;
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().FindObjectOfType<PopupManager>();
}

void PopupManager::Start() {
    if (!init) Init();
}

void PopupManager::Init() {
    if (init) return;
    engine::Engine& e = engine();
    engine::Resources& res = e.resources();
    panelBrown = res.LoadSprite("Sprites/panelpopup");
    panelYellow = res.LoadSprite("Sprites/panelpopupYellow");
    closeBrown = res.LoadSprite("Sprites/popupClose");
    closeYellow = res.LoadSprite("Sprites/popupCloseYellow");

    // The templates must be in the scene before the look-ups below, which find their objects by
    // name.
    GameObject* background = e.Instantiate("Templates/PopupBackgroundCanvas");
    GameObject* window = e.Instantiate("Templates/PopupPanelCanvas");
    if (!background || !window) throw std::runtime_error("the popup templates are missing");
    bgImage = e.FindRequired("PopupBackground").RequireComponent<engine::Image>();
    GameObject& panel = e.FindRequired("PanelPopup");
    popupRectTransform = panel;
    panelPopupImage = panel.RequireComponent<engine::Image>();
    closeImageDetect = e.FindRequired("panelPopupCloseDetect");
    closeImage = e.FindRequired("panelPopupClose").RequireComponent<engine::Image>();

    const std::pair<int, const char*> ids[] = {{PopupPanelId::Settings, "panelSettings"},
                                               {PopupPanelId::Lang, "panelLang"},
                                               {PopupPanelId::Rate, "panelRate"},
                                               {PopupPanelId::RateBis, "panelRateBis"},
                                               {PopupPanelId::GoVelmora, "panelGoVelmora"}};
    // The panel id is the index into panels, so SetPanel can go straight from id to object; at()
    // throws if an id lies past the end.
    for (const auto& [id, name] : ids) panels.at(static_cast<std::size_t>(id)) = e.FindRequired(name);

    // The window waits 620 below its shown place, the spot HidePopup sends it back to.
    panel.transform().localPosition = {0, -620, 0};
    bgImage->color = kClear;
    // Besides letting touches through, this makes isShown() false.
    bgImage->raycastTarget = false;

    // An earlier Init that threw part-way may have left rows here; clearing keeps each row at its
    // language's index.
    langButtons.clear();
    langTexts.clear();
    for (int n = 1; n <= GameParameters::langCount; ++n) {
        // Object names count from 01 and the lists from 0, so "buttonLang01" is language 0.
        langButtons.emplace_back(e.FindRequired("buttonLang" + TwoDigits(n)).RequireComponent<engine::Image>());
        langTexts.emplace_back(e.FindRequired("textLang" + TwoDigits(n)).RequireComponent<engine::Text>());
    }
    // Needs both lists filled, since it colours the row of the saved language.
    SetLanguage(SaveManager::Instance().LoadLang());

    ppBackgroundCanvas = background->RequireComponent<engine::Canvas>();
    ppPanelCanvas = window->RequireComponent<engine::Canvas>();
    // The camera is optional: without a tagged object that carries one, the canvases keep the
    // setting they came with.
    if (GameObject* cameraObject = e.FindWithTag("MainCamera"))
        if (engine::Camera* camera = cameraObject->GetComponent<engine::Camera>()) {
            ppBackgroundCanvas->worldCamera = camera;
            ppPanelCanvas->worldCamera = camera;
        }
    init = true;
}

void PopupManager::SetPanel(int idPanel) {
    // Turning everything off first leaves just the requested panel on. TryGet skips slots that
    // hold no live object.
    for (auto& p : panels)
        if (GameObject* go = p.TryGet()) go->SetActive(false);
    closeImage->SetEnabled(true);
    panelPopupImage->raycastTarget = true;
    activePanelID = idPanel;
    panels.at(static_cast<std::size_t>(idPanel))->SetActive(true);
    // Each new choice of panel allows the gift to be claimed once more.
    giftStarted_ = false;
    // Must follow SetActive(true): the pass fills shown labels, so a panel that is still off would
    // keep its old texts.
    LocalizationManager::Instance().SetSceneLocalized();
    if (idPanel == PopupPanelId::Lang) {
        // Moves the language list to suit the current language: 5 leaves it at 0, 6 shifts it by
        // 120.
        const float y = TheTransporter::Instance().currentLang <= 5 ? 0.0f : 120.0f;
        engine().FindRequired("Content").transform().SetAnchoredPosition({0, y});
    }
    const bool yellow = idPanel == PopupPanelId::Rate || idPanel == PopupPanelId::RateBis || idPanel == PopupPanelId::GoVelmora;
    panelPopupImage->sprite = yellow ? panelYellow : panelBrown;
    closeImage->sprite = yellow ? closeYellow : closeBrown;
}

void PopupManager::ShowPopup(float height) {
    // From here isShown() is true, even while the window is still sliding in.
    bgImage->raycastTarget = true;
    InputSwitchManager::Instance().Unauthorize();
    engine::Transform& window = popupRectTransform->transform();
    window.SetSizeWithCurrentAnchors(engine::Transform::Axis::Vertical, height);
    // An exact comparison, which works because 398 has an exact float value. Any other height,
    // even 400, puts the button at 240.
    const Vec3 close = height == 398 ? Vec3{110, 175, 0} : Vec3{110, 240, 0};
    closeImage->transform().localPosition = close;
    // The touch area is a separate object and has to move with the picture.
    closeImageDetect->transform().localPosition = close;
    using engine::Tweens;
    // Input comes back when this fade ends, after popupBgTimer, whether or not the window's slide,
    // timed by popupTimer, has finished.
    Tweens::ValueTo(gameObject(), {{"from", kClear}, {"to", kDimmed}, {"time", GameParameters::popupBgTimer},
                                   {"onupdate", "UpdateBGColor"}, {"oncomplete", "FadeInComplete"}});
    // Starting from the present position avoids a jump when the popup is opened while still
    // sliding out. The tween runs on the window, so its callback has to be directed to this
    // object, which has MoveGuiElement.
    Tweens::ValueTo(*popupRectTransform, {{"from", window.anchoredPosition()}, {"to", Vec2{0, 0}},
                                          {"time", GameParameters::popupTimer}, {"easetype", "outexpo"},
                                          {"onupdate", "MoveGuiElement"}, {"onupdatetarget", gameObject()}});
}

void PopupManager::HidePopup() {
    // The popup counts as closed from here, before the slide has ended.
    bgImage->raycastTarget = false;
    InputSwitchManager::Instance().Unauthorize();
    using engine::Tweens;
    Tweens::ValueTo(gameObject(), {{"from", kDimmed}, {"to", kClear}, {"time", GameParameters::popupTimer},
                                   {"onupdate", "UpdateBGColor"}, {"oncomplete", "FadeOutComplete"}});
    Tweens::ValueTo(*popupRectTransform, {{"from", popupRectTransform->transform().anchoredPosition()}, {"to", Vec2{0, -620}},
                                          {"time", GameParameters::popupTimer}, {"easetype", "outexpo"},
                                          {"onupdate", "MoveGuiElement"}, {"onupdatetarget", gameObject()}});
    engine().FindRequired("UpCanvasClues").RequireComponent<engine::Canvas>().sortingOrder = 50;
    // Reads the panel id, so it has to come before the id is cleared below.
    if (activePanelID == PopupPanelId::GoVelmora) ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.5f, false);
    activePanelID = PopupPanelId::None;
}

void PopupManager::SetLanguage(int idLang) {
    // Resetting each row saves having to remember which one was highlighted. This changes colours
    // alone: the language is neither saved nor applied to the labels here.
    for (std::size_t i = 0; i < langButtons.size(); ++i) {
        langButtons[i]->color = Color(0, 0, 0, 0);
        langTexts[i]->color = Color(1, 1, 1, 1);
    }
    const auto row = static_cast<std::size_t>(idLang);
    // at() throws std::out_of_range for a language without a row; a negative one becomes a huge
    // index and throws too.
    langButtons.at(row)->color = GameParameters::bgHighlight;
    langTexts.at(row)->color = GameParameters::textHighlight;
}

// The first test covers a manager whose Init has not run, as Existing may return.
bool PopupManager::isShown() const { return bgImage && bgImage->raycastTarget; }

void PopupManager::RateBisGift() {
    // Ignores a second tap during the same opening, a call for another panel and a call when the
    // popup is closed.
    if (giftStarted_ || activePanelID != PopupPanelId::RateBis || !isShown()) return;
    giftStarted_ = true;
    {
        // The reward and the rating are saved together: a stop between them cannot pay twice.
        engine::PreferenceStores* stores = engine().services().prefs.get();
        if (!stores) throw std::logic_error("no preference stores");
        engine::PrefsTransaction step(*stores);
        // The five clues are added here, inside the step; the star animation later only
        // accompanies them.
        engine().FindRequired("cluesContainer").RequireComponent<CluesCount>().DeltaClues(5, false, 0);
        InputSwitchManager::Instance().Unauthorize();
        Rate::RateAction(true);
    }
    // Started after the block, so the step has already ended when the animation begins.
    RateBisAnimate();
}

void PopupManager::RateBisAnimate() {
    engine::Engine& e = engine();
    rateBisStar1 = e.FindRequired("rateBisStar1");
    rateBisStar2 = e.FindRequired("rateBisStar2");
    rateBisStar3 = e.FindRequired("rateBisStar3");
    rateBisStar4 = e.FindRequired("rateBisStar4");
    rateBisStar5 = e.FindRequired("rateBisStar5");
    using engine::Tweens;
    // The third star is left out because it flies to another place after the others have gathered.
    const engine::Ref<GameObject> gathering[] = {rateBisStar1, rateBisStar2, rateBisStar4, rateBisStar5};
    for (const auto& star : gathering) {
        engine::TweenArgs args{{"position", Vec3{0, -16, 0}}, {"delay", 0.5f}, {"time", 1.5f}, {"easetype", "outexpo"}, {"islocal", true}};
        // The four tweens end together at 2.0, so one of them is enough to trigger
        // RateBisAnimate2.
        if (star == rateBisStar1) {
            args.Set("oncomplete", "RateBisAnimate2");
            args.Set("oncompletetarget", gameObject());
        }
        Tweens::MoveTo(*star, args);
    }
    // Sets off at 2.0, just as the other stars are removed, and arrives at 3.5.
    Tweens::MoveTo(*rateBisStar3, {{"position", Vec3{120, -240, 0}}, {"delay", 2.0f}, {"time", 1.5f}, {"easetype", "outexpo"},
                                   {"islocal", true}, {"oncomplete", "RateBisAnimate3"}, {"oncompletetarget", gameObject()}});
    // A timer for the whole scene: at 4.5 it closes the popup, 1.0 after the third star has
    // arrived.
    Tweens::ValueTo(gameObject(), {{"from", 0.0f}, {"to", 1.0f}, {"time", 4.5f}, {"onupdate", "WaitMe"}, {"oncomplete", "RateBisAnimate4"}});
}

void PopupManager::RateBisAnimate2() {
    // TryGet skips a star that is already gone.
    for (auto* star : {&rateBisStar1, &rateBisStar2, &rateBisStar4, &rateBisStar5})
        if (GameObject* go = star->TryGet()) engine().Destroy(go);
}

void PopupManager::RateBisAnimate3() {
    if (GameObject* go = rateBisStar3.TryGet()) engine().Destroy(go);
    // The clues were added in RateBisGift, so this is the visible reaction to the star's arrival.
    engine().FindRequired("cluesContainer").RequireComponent<CluesCount>().AnimateButton(0);
}

void PopupManager::RateBisAnimate4() {
    // Whatever popup shows now was opened since the gift: it is not the gift's to close.
    if (!isShown() || activePanelID != PopupPanelId::RateBis) return;
    // Matches the Unauthorize in RateBisGift; HidePopup then switches input off itself until
    // FadeOutComplete.
    InputSwitchManager::Instance().Authorize();
    HidePopup();
    engine().FindRequired("UpCanvasClues").RequireComponent<engine::Canvas>().sortingOrder = 50;
}

void PopupManager::UpdateBGColor(Color col) { bgImage->color = col; }

void PopupManager::MoveGuiElement(Vec2 position) { popupRectTransform->transform().SetAnchoredPosition(position); }

// Ends the input pause that ShowPopup began.
void PopupManager::FadeInComplete() { InputSwitchManager::Instance().Authorize(); }

void PopupManager::FadeOutComplete() { InputSwitchManager::Instance().Authorize(); }

// Empty on purpose: the timer tween in RateBisAnimate needs an update callback, but its completion
// does the work.
void PopupManager::WaitMe(float) {}
