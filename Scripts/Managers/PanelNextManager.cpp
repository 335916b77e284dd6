/*
 * Plays the panel as a chain of tweens on the manager's own object: each tween hands its current
 * value to a small setter, and its completion callback starts the next stage. ShowPanel saves a
 * surprise's reward and brings the panel in, then PanelShown chooses between ending the day,
 * ShowClueBonus and HidePanel. The bonus also leads into HidePanel, whose background fade ends in
 * PanelHidden, which tells the board. Texts, surprise flag and clue number must be set before
 * ShowPanel, since the reward is saved there. Delays and durations are fractions or multiples of
 * standardAnimTime.
 */
#include "Scripts/Managers/PanelNextManager.h"

#include <stdexcept>

#include "Scripts/CluesCount.h"
#include "Scripts/Game/GameElementsHandler.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The tweens below name their callbacks by these strings, so renaming a method means changing its
// entry here and each tween that uses it.
void PanelNextManager::BindMethods(engine::MethodTable<PanelNextManager>& m) {
    m.Add("PanelShown", &PanelNextManager::PanelShown);
    m.Add("PanelHidden", &PanelNextManager::PanelHidden);
    m.Add("PlaySmoke", &PanelNextManager::PlaySmoke);
    m.Add("AddClues", &PanelNextManager::AddClues);
    m.Add("HidePanel", &PanelNextManager::HidePanel);
    m.Add("UpdateBGColor", &PanelNextManager::UpdateBGColor);
    m.Add("UpdateCoffeeColor", &PanelNextManager::UpdateCoffeeColor);
    m.Add("MoveBGElement", &PanelNextManager::MoveBGElement);
    m.Add("MoveCoffeeElement", &PanelNextManager::MoveCoffeeElement);
    m.Add("SizeCoffeeElement", &PanelNextManager::SizeCoffeeElement);
    m.Add("UpdateCoffeeTextColor", &PanelNextManager::UpdateCoffeeTextColor);
    m.Add("UpdateFinishedTextColor", &PanelNextManager::UpdateFinishedTextColor);
    m.Add("SizeClueTopElement", &PanelNextManager::SizeClueTopElement);
    m.Add("MoveClueBottomElement", &PanelNextManager::MoveClueBottomElement);
    m.Add("UpdateCluesTextColor", &PanelNextManager::UpdateCluesTextColor);
    m.Add("UpdateFilament", &PanelNextManager::UpdateFilament);
    m.Add("SizeClueElectricity", &PanelNextManager::SizeClueElectricity);
    m.Add("MoveClueElement", &PanelNextManager::MoveClueElement);
    m.Add("SizeClueElement", &PanelNextManager::SizeClueElement);
    m.Add("Wait", &PanelNextManager::Wait);
}
ENGINE_REGISTER_SCRIPT(PanelNextManager);

namespace {
// The fades write a whole colour, not just its alpha, so whatever they drive ends up white.
const Color kClear{1, 1, 1, 0};
const Color kOpaque{1, 1, 1, 1};
}  // namespace

PanelNextManager& PanelNextManager::Instance() {
    auto [instance, created] = ManagerInstance<PanelNextManager>::Get(_instance, "PanelNextManager");
    (void)created;
    // Init runs for an instance found in the scene as well as for a new one, so callers can use
    // the panel before its Start has run. Repeated calls return at once through the init flag.
    instance->Init();
    return *instance;
}

void PanelNextManager::Start() {
    if (!init) Init();
}

void PanelNextManager::Init() {
    if (init) return;
    engine::Engine& e = engine();
    engine::GameObject& background = e.FindRequired("panelNextBackground");
    panelBackgroundImage = background.RequireComponent<engine::Image>();
    panelBackgroundTransform = background;
    engine::GameObject& coffee = e.FindRequired("panelNextCoffee");
    panelNextCoffeeImage = coffee.RequireComponent<engine::Image>();
    panelNextCoffeeTransform = coffee;
    panelNextCoffeeText = e.FindRequired("panelNextCoffeeText").RequireComponent<engine::Text>();
    panelNextFinishedText = e.FindRequired("panelNextFinishedText").RequireComponent<engine::Text>();
    smoke = e.FindRequired("Smoke").RequireComponent<engine::ParticleEffect>();
    panelNextCluesTopTransform = e.FindRequired("panelNextCluesTop");
    panelNextCluesBottomTransform = e.FindRequired("panelNextCluesBottom");
    panelNextCluesText = e.FindRequired("panelNextCluesText").RequireComponent<engine::Text>();
    panelNextCluesNumberText = e.FindRequired("panelNextCluesNumberText").RequireComponent<engine::Text>();
    panelNextCluesFilament = e.FindRequired("panelNextCluesFilament").RequireComponent<engine::Image>();
    panelNextCluesElectricityTransform = e.FindRequired("panelNextCluesElectricity");
    panelNextCluesTransform = e.FindRequired("panelNextClues");
    panelNextCluesTop = e.resources().LoadMaterial("Materials/ClueBig");
    // Without this check the missing material would first show up in SetHighlightColor, as a null
    // pointer.
    if (!panelNextCluesTop) throw std::runtime_error("the material Materials/ClueBig is missing");
    cluesCounter = e.FindRequired("cluesContainer").RequireComponent<CluesCount>();
    // Set last, so that an exception in any look-up leaves it false and the next Instance call
    // starts the look-ups again.
    init = true;
}

void PanelNextManager::SetTexts(const std::string& coffeeText, const std::string& finishedText,
                                const std::string& cluesText) {
    // The labels are found by Init, so it must have run; going through Instance ensures that.
    panelNextCoffeeText->text = coffeeText;
    panelNextFinishedText->text = finishedText;
    panelNextCluesText->text = cluesText;
}

void PanelNextManager::ShowPanel() {
    // ShowClueBonus ends with this object moved to (120, -240) and scaled to 0. Both are put back
    // here so that the badge can be seen the next time.
    panelNextCluesTransform->transform().SetAnchoredPosition({0, 0});
    panelNextCluesTransform->transform().localScale = {1, 1, 1};
    panelNextCluesBottomTransform->transform().localPosition = {0, -400, 0};
    // At scale 0 the top part stays invisible until SizeClueTopElement grows it in ShowClueBonus;
    // the filament likewise starts empty.
    panelNextCluesTopTransform->transform().localScale = {0, 0, 0};
    panelNextCluesFilament->SetFillAmount(0);
    // The colour follows the current day, so it is set again at each showing.
    SetHighlightColor();

    // A first-time surprise's reward is saved now, with the completion that earned it, so that
    // leaving before the badge lands loses nothing; the counter shows it when the badge arrives.
    if (isSurpriseLevel && cluesNumber >= 1) {
        engine::PreferenceStores* stores = engine().services().prefs.get();
        // Thrown before any tween starts, so the panel does not play for a reward that could not
        // be saved.
        if (!stores) throw std::logic_error("no preference stores");
        // The step lasts until the end of this block, so loading the count, adding to it and
        // saving it all fall within it. With 7 clues stored and a reward of 2, 9 is saved.
        engine::PrefsTransaction step(*stores);
        SaveManager& saves = SaveManager::Instance();
        saves.SaveClues(saves.LoadClues() + cluesNumber);
    }

    const float T = standardAnimTime;
    engine::GameObject& host = gameObject();
    using engine::Tweens;
    // With T = 1 the background is opaque at 0.25 but goes on sliding until 1. The cup starts at
    // 0.33, while the background is still moving.
    Tweens::ValueTo(host, {{"from", kClear}, {"to", kOpaque}, {"time", T / 4}, {"onupdate", "UpdateBGColor"}});
    Tweens::ValueTo(host, {{"from", Vec2{0, 650}}, {"to", Vec2{0, 0}}, {"time", T}, {"easetype", "outexpo"}, {"onupdate", "MoveBGElement"}});
    // The smoke waits for the cup to be opaque, at T / 3 + T / 4, about 0.58 T; by then the cup is
    // still moving and growing.
    Tweens::ValueTo(host, {{"from", kClear}, {"to", kOpaque}, {"delay", T / 3}, {"time", T / 4},
                           {"onupdate", "UpdateCoffeeColor"}, {"oncomplete", "PlaySmoke"}});
    // The cup grows out of a small spot at (126, 248) into the centre. HidePanel uses the same end
    // values in reverse, so a change here belongs there too.
    Tweens::ValueTo(host, {{"from", Vec2{126, 248}}, {"to", Vec2{0, 0}}, {"delay", T / 3}, {"time", T},
                           {"easetype", "outexpo"}, {"onupdate", "MoveCoffeeElement"}});
    Tweens::ValueTo(host, {{"from", Vec3{0.065f, 0.065f, 1}}, {"to", Vec3{0.4f, 0.4f, 1}}, {"delay", T / 3}, {"time", T},
                           {"easetype", "outexpo"}, {"onupdate", "SizeCoffeeElement"}});
    Tweens::ValueTo(host, {{"from", kClear}, {"to", kOpaque}, {"delay", T}, {"time", T / 2}, {"onupdate", "UpdateCoffeeTextColor"}});
    Tweens::ValueTo(host, {{"from", kClear}, {"to", kOpaque}, {"delay", 4 * T / 3}, {"time", T}, {"onupdate", "UpdateFinishedTextColor"}});
    // A pure timer: the value stays 0 and the completion is what counts. It ends at 4T/3 + 1.2T,
    // about 2.53 T, which is 0.2 T after the finished text has become opaque at 2.33 T.
    Tweens::ValueTo(host, {{"from", 0.0f}, {"to", 0.0f}, {"delay", 4 * T / 3}, {"time", 1.2f * T},
                           {"onupdate", "Wait"}, {"oncomplete", "PanelShown"}});
}

void PanelNextManager::SetHighlightColor() {
    const int day = TheTransporter::Instance().currentDay;
    // at() throws std::out_of_range for a day that has no colour in the list.
    const Color colour = ColorsManager::HexToColor(GameParameters::daysFilamentColors.at(static_cast<std::size_t>(day)));
    panelNextCluesFilament->color = colour;
    panelNextCluesNumberText->color = colour;
    panelNextCluesTop->SetColor("_NewColor", colour);
}

void PanelNextManager::PanelShown() {
    // Both texts vanish at once, because HidePanel fades just the cup and the background.
    panelNextCoffeeText->color = kClear;
    panelNextFinishedText->color = kClear;
    TheTransporter& play = TheTransporter::Instance();
    // The last level of the day takes this branch: in a day of 12 levels, 12 ends the day and 11
    // goes on to the next level.
    if (play.currentLevel == play.GetDayLevelsCount()) {
        // Set before either way out, so the flag is in place when the menu loads or the popup
        // opens.
        play.comeBackFromFinishedDay = true;
        if (!SaveManager::Instance().IsGameFinished()) {
            ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.5f, false);
        } else {
            PopupManager& popup = PopupManager::Instance();
            // SetPanel chooses the content before ShowPopup slides it in. ShowPopup compares the
            // height with exactly 398 to place the close button, so another value here would move
            // the button as well.
            popup.SetPanel(5);
            popup.ShowPopup(398);
            FacebookManager::Instance().GameEnded();
        }
        // The day ends with the panel still up: HidePanel is not started and no new level is
        // dealt.
        return;
    }
    play.comeBackFromFinishedDay = false;
    // The same test as in ShowPanel, so the badge appears for a reward that was saved there,
    // provided neither value is changed in between.
    if (cluesNumber >= 1 && isSurpriseLevel) {
        panelNextCluesNumberText->text = "+" + std::to_string(cluesNumber);
        ShowClueBonus();
    } else {
        HidePanel();
    }
    // Runs as soon as the tweens above are started, so the board changes while the background
    // still covers it. The background begins to leave at T / 2 after HidePanel, and with a bonus
    // HidePanel itself waits until 3 T.
    GameElementsHandler& board = GameElementsHandler::Instance();
    board.SetNewScreen();
    board.PopSlots();
}

void PanelNextManager::ShowClueBonus() {
    const float T = standardAnimTime;
    engine::GameObject& host = gameObject();
    using engine::Tweens;
    // With T = 1 the badge comes together from 0 to 1, the filament fills until 1.5 and the
    // electricity grows until 2. The badge then rests until 3 and flies off until 4.
    Tweens::ValueTo(host, {{"from", kClear}, {"to", kOpaque}, {"time", T}, {"onupdate", "UpdateCluesTextColor"}});
    Tweens::ValueTo(host, {{"from", Vec2{0, -320}}, {"to", Vec2{0, -116}}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "MoveClueBottomElement"}});
    Tweens::ValueTo(host, {{"from", Vec3{0, 0, 0}}, {"to", Vec3{1, 1, 1}}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "SizeClueTopElement"}});
    Tweens::ValueTo(host, {{"from", 0.0f}, {"to", 1.0f}, {"delay", T}, {"time", T / 2}, {"onupdate", "UpdateFilament"}});
    Tweens::ValueTo(host, {{"from", Vec3{0.75f, 0.75f, 1}}, {"to", Vec3{12, 12, 1}}, {"delay", 3 * T / 2}, {"time", T / 2},
                           {"onupdate", "SizeClueElectricity"}});
    // The second tween on this setter starts where the first one stopped, at -116, and long after
    // it ended at T, so the two do not compete.
    Tweens::ValueTo(host, {{"from", Vec2{0, -116}}, {"to", Vec2{0, -76}}, {"delay", 3 * T}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "MoveClueBottomElement"}});
    // The panel starts to leave when the badge does, at 3 T. HidePanel reports to the board 5T/6
    // later, at about 3.83 T, so PanelHidden comes shortly before AddClues.
    Tweens::ValueTo(host, {{"from", Vec2{0, 0}}, {"to", Vec2{120, -240}}, {"delay", 3 * T}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "MoveClueElement"}, {"onstart", "HidePanel"}});
    Tweens::ValueTo(host, {{"from", Vec3{1, 1, 1}}, {"to", Vec3{0, 0, 0}}, {"delay", 3 * T}, {"time", T},
                           {"onupdate", "SizeClueElement"}});
    // AddClues hangs on a tween that ends at 4 T together with the flight, so the counter reacts
    // as the badge arrives.
    Tweens::ValueTo(host, {{"from", kOpaque}, {"to", kClear}, {"delay", 3 * T}, {"time", T},
                           {"onupdate", "UpdateCluesTextColor"}, {"oncomplete", "AddClues"}});
}

void PanelNextManager::HidePanel() {
    const float T = standardAnimTime;
    engine::GameObject& host = gameObject();
    using engine::Tweens;
    // The cup stays opaque for the first two thirds of its way back and fades over the last third,
    // ending with the move at T.
    Tweens::ValueTo(host, {{"from", kOpaque}, {"to", kClear}, {"delay", 2 * T / 3}, {"time", T / 3}, {"onupdate", "UpdateCoffeeColor"}});
    Tweens::ValueTo(host, {{"from", Vec2{0, 0}}, {"to", Vec2{126, 248}}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "MoveCoffeeElement"}});
    Tweens::ValueTo(host, {{"from", Vec3{0.4f, 0.4f, 1}}, {"to", Vec3{0.065f, 0.065f, 1}}, {"time", T}, {"easetype", "outexpo"},
                           {"onupdate", "SizeCoffeeElement"}});
    // PanelHidden fires at T / 2 + T / 3, about 0.83 T. The cup and the background slide run on
    // until T, so the board is told slightly before the last tween ends.
    Tweens::ValueTo(host, {{"from", kOpaque}, {"to", kClear}, {"delay", T / 2}, {"time", T / 3},
                           {"onupdate", "UpdateBGColor"}, {"oncomplete", "PanelHidden"}});
    // "inexpo" starts slowly and speeds up, the reverse of the "outexpo" used for the entrance.
    Tweens::ValueTo(host, {{"from", Vec2{0, 0}}, {"to", Vec2{0, 700}}, {"delay", T / 2}, {"time", T / 2}, {"easetype", "inexpo"},
                           {"onupdate", "MoveBGElement"}});
}

void PanelNextManager::PanelHidden() { GameElementsHandler::Instance().PanelDisapeared(); }

void PanelNextManager::PlaySmoke() { smoke->Play(); }

// The reward was saved with the completion; the counter now shows it and punches.
void PanelNextManager::AddClues() { cluesCounter->DeltaClues(0, true, 0); }

// These setters receive the tweens' values, so each parameter type has to match the "from" and
// "to" of the tweens that name it: Color, Vec2, Vec3 or float.
void PanelNextManager::UpdateBGColor(Color c) { panelBackgroundImage->color = c; }
void PanelNextManager::UpdateCoffeeColor(Color c) { panelNextCoffeeImage->color = c; }
void PanelNextManager::MoveBGElement(Vec2 p) { panelBackgroundTransform->transform().SetAnchoredPosition(p); }
void PanelNextManager::MoveCoffeeElement(Vec2 p) { panelNextCoffeeTransform->transform().SetAnchoredPosition(p); }
void PanelNextManager::SizeCoffeeElement(Vec3 s) { panelNextCoffeeTransform->transform().localScale = s; }
void PanelNextManager::UpdateCoffeeTextColor(Color c) { panelNextCoffeeText->color = c; }
void PanelNextManager::UpdateFinishedTextColor(Color c) { panelNextFinishedText->color = c; }
void PanelNextManager::SizeClueTopElement(Vec3 s) { panelNextCluesTopTransform->transform().localScale = s; }
void PanelNextManager::MoveClueBottomElement(Vec2 p) { panelNextCluesBottomTransform->transform().SetAnchoredPosition(p); }
void PanelNextManager::UpdateCluesTextColor(Color c) { panelNextCluesText->color = c; }
void PanelNextManager::UpdateFilament(float amount) { panelNextCluesFilament->SetFillAmount(amount); }
void PanelNextManager::SizeClueElectricity(Vec3 s) { panelNextCluesElectricityTransform->transform().localScale = s; }
void PanelNextManager::MoveClueElement(Vec2 p) { panelNextCluesTransform->transform().SetAnchoredPosition(p); }
void PanelNextManager::SizeClueElement(Vec3 s) { panelNextCluesTransform->transform().localScale = s; }
// Does nothing on purpose: it is the update callback of the timer tween in ShowPanel.
void PanelNextManager::Wait(float) {}
