/*
 * Gives touches and the back key their meaning. The three touch operations report to the test
 * hook, check the gate and go on to Dispatch, which finds the object's name in one static table
 * and calls the member function stored there for that phase. Rows of the level and language lists
 * work in two steps: the touch-down stores the position and the choice in members, and the
 * touch-up acts on them if the finger ended close to where it began. Update handles the back key
 * on its own, outside gate and table.
 */
#include "Scripts/Managers/InputSwitchManager.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Scripts/CluesCount.h"
#include "Scripts/Game/GameElementsHandler.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/Managers/TouchAnimManager.h"
#include "Scripts/Menu/MenuElementsHandler.h"
#include "Scripts/Menu/Scroll/LevelCellView.h"
#include "Scripts/Menu/Scroll/LevelScrollerController.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "Scripts/Parameters/GameSettings.h"
#include "Scripts/Social/Contact.h"
#include "Scripts/Social/GoVelmora.h"
#include "Scripts/Social/Rate.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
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
    using M = InputSwitchManager;
    // Names are compared whole, including the "(Clone)" suffix. Letters have the same action for
    // touch-down and drag, so a finger sliding over the board picks them up one after another. The
    // day and language rows also carry their number in the name: DayButtonTouched reads one
    // trailing digit and LangRowDown two, so new rows must keep that form.
    static const std::vector<Route> rows = {
        // The game screen.
        {"gameLetter(Clone)", &M::GameLetterTouched, &M::GameLetterTouched},
        {"clues", &M::CluesTouched},
        {"clues-nb-bg", &M::CluesTouched},
        {"reset", &M::ResetTouched},
        {"gamePrevDetect", &M::GamePrevTouched},
        {"howtoplaybg", &M::HowToPlayTouched},
        // The popup window.
        {"settings", &M::SettingsTouched},
        {"buttonLang", &M::LangPanelTouched},
        {"buttonRate", &M::RateTouched},
        {"buttonRateGreen", &M::RateGreenTouched},
        {"buttonRateBisGreen", &M::RateBisGreenTouched},
        {"buttonRateGrey", &M::PopupCloseTouched},
        {"buttonRateBisGrey", &M::PopupCloseTouched},
        {"PopupBackground", &M::PopupCloseTouched},
        {"panelPopupCloseDetect", &M::PopupCloseTouched},
        {"buttonContact", &M::ContactTouched},
        {"buttonGoVelmoraOrange", &M::GoVelmoraTouched},
        {"buttonRestore", &M::RestoreTouched},
        // The menu: days screen, level list, language rows.
        {"LevelCellView(Clone)", &M::LevelRowDown, nullptr, &M::LevelRowUp},
        {"prevDetect", &M::PrevDetectTouched},
        {"buttonLevel1", &M::DayButtonTouched},
        {"buttonLevel2", &M::DayButtonTouched},
        {"buttonLevel3", &M::DayButtonTouched},
        {"buttonLevel4", &M::DayButtonTouched},
        {"buttonLevel5", &M::DayButtonTouched},
        {"buttonLevel6", &M::DayButtonTouched},
        {"buttonLevel7", &M::DayButtonTouched},
        {"buttonLang01", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang02", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang03", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang04", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang05", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang06", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang07", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang08", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang09", &M::LangRowDown, nullptr, &M::LangRowUp},
        {"buttonLang10", &M::LangRowDown, nullptr, &M::LangRowUp},
    };
    return rows;
}

// An index over the table, built on the first lookup. It stores pointers to the rows and views of
// their names, which stay valid because the table is static and const. A name listed twice throws
// at that first lookup instead of one row silently hiding the other.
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

// The returned row lives as long as the program, so a caller may keep the pointer; `name` is
// needed only during the call.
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

// The object outlives scene changes, so the gate and the selection state carry over from one scene
// to the next.
void InputSwitchManager::Init() {
    if (init) return;
    engine().DontDestroyOnLoad(gameObject());
    init = true;
}

// A manager placed in a scene and not yet reached through Instance.
void InputSwitchManager::Start() {
    if (!init) Init();
}

// The hook hears of the touch before the pending tap is cleared, so in this first call it still
// sees the selection flags of the previous touch.
void InputSwitchManager::InputDown(engine::GameObject& go, engine::Vec2 pos) {
    Notify(TouchCall::Down, go, pos, false);
    // Every touch-down on an element ends a pending tap, also while the gate is closed.
    _levelSelected = false;
    _langSelected = false;
    if (!_controlAuthorized) return;
    // Must follow the clearing above: LevelRowDown and LangRowDown set their flag in here, and
    // clearing afterwards would wipe out the tap that has just begun.
    Dispatch(TouchCall::Down, go, pos);
}

// Leaves the selection flags alone, so a finger that trembles on a row does not lose its tap. The
// path is not recorded either: IsTap compares the two end points, and a finger that strays and
// comes back still counts as a tap.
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

// The hook is told before the lookup, so it also hears of names that have no row. A missing row
// and a null action both mean that the touch does nothing.
void InputSwitchManager::Dispatch(TouchCall call, engine::GameObject& go, engine::Vec2 pos) {
    Notify(call, go, pos, true);
    const Route* row = FindRoute(go.name());
    if (!row) return;
    const TouchAction action = call == TouchCall::Down ? row->down : call == TouchCall::Pressing ? row->pressing : row->up;
    // `go` may be gone after this call, since HowToPlayTouched destroys the object it is given;
    // nothing may use it afterwards.
    if (action) (this->*action)(go, pos);
}

// The test keeps an unset hook from being called, which would throw std::bad_function_call.
void InputSwitchManager::Notify(TouchCall call, engine::GameObject& go, engine::Vec2 pos, bool routed) {
    if (touchHook) touchHook(call, go, pos, routed);
}

// --- the back key

void InputSwitchManager::Update() {
    if (!engine().input().GetKey(engine::Key::Escape)) return;
    // A scene without a popup window shows none; none is made for the question.
    if (PopupManager* popup = PopupManager::Existing(); popup && popup->isShown()) {
        // An open popup takes the key for itself: the return keeps the same frame from also
        // leaving the scene or quitting behind it.
        popup->HidePopup();
        return;
    }
    if (engine().activeSceneName() == "game") ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.5f, false);
    if (engine().activeSceneName() == "menu") {
        // In the menu the key goes back one step at a time: from the level list to the days
        // screen, and from there out of the game.
        MenuElementsHandler& menu = MenuElementsHandler::Instance();
        if (menu.inLevels)
            menu.GoToMenu();
        else
            Quit();
    }
}

// The platform's app service is preferred; the engine's own Quit is the fallback where no such
// service is set.
void InputSwitchManager::Quit() {
    if (engine::AppServices* app = engine().services().app.get())
        app->Quit();
    else
        engine().Quit();
}

// --- rows of the game screen and its popup

namespace {
void SetClueCounterOrder(engine::Engine& e, int order) {
    e.FindRequired("UpCanvasClues").RequireComponent<engine::Canvas>().sortingOrder = order;
}
}  // namespace

// Runs on the touch-down and on each frame in which the finger moves over a letter, so the same
// object can arrive many times during one drag.
void InputSwitchManager::GameLetterTouched(engine::GameObject& go, engine::Vec2) {
    GameElementsHandler::Instance().RegisterLetter(go, false);
}

// The checks run before anything changes, so a refused touch neither animates the button nor
// activates a clue. Refused are touches outside the "game" scene, while one of the two rating
// panels is the active one, while the board is not waiting for input, and with no clues left.
void InputSwitchManager::CluesTouched(engine::GameObject&, engine::Vec2) {
    if (ScenesManager::Instance().GetSceneName() != "game") return;
    const int panel = PopupManager::Instance().activePanelID;
    if (panel == PopupPanelId::Rate || panel == PopupPanelId::RateBis) return;
    GameElementsHandler& board = GameElementsHandler::Instance();
    // A clue meets only a dealt word that waits for input.
    if (!board.IsWaitingForInput()) return;
    CluesCount& counter = engine().FindRequired("cluesContainer").RequireComponent<CluesCount>();
    if (!counter.HasClues()) return;
    counter.AnimateButton(0);
    board.ActivateClue();
}

// Uses the same condition as the clue button: while the board is not waiting for input, the touch
// is dropped without even the button's animation.
void InputSwitchManager::ResetTouched(engine::GameObject& go, engine::Vec2) {
    GameElementsHandler& board = GameElementsHandler::Instance();
    if (!board.IsWaitingForInput()) return;
    TouchAnimManager::DecreaseScaleSpring(go);
    board.SetNewGame();
}

void InputSwitchManager::GamePrevTouched(engine::GameObject&, engine::Vec2) {
    ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.5f, false);
}

// The touched object is the how-to-play screen itself, which is removed, and clearing firstLaunch
// marks the first launch as over.
void InputSwitchManager::HowToPlayTouched(engine::GameObject& go, engine::Vec2) {
    engine().Destroy(&go);
    TheTransporter::Instance().firstLaunch = false;
}

// The panel is chosen before ShowPopup, so the window opens with the settings already in it.
void InputSwitchManager::SettingsTouched(engine::GameObject&, engine::Vec2) {
    SetClueCounterOrder(engine(), 50);
    PopupManager& popup = PopupManager::Instance();
    popup.SetPanel(PopupPanelId::Settings);
    popup.ShowPopup(398);
}

void InputSwitchManager::LangPanelTouched(engine::GameObject&, engine::Vec2) {
    PopupManager::Instance().SetPanel(PopupPanelId::Lang);
}

void InputSwitchManager::RateTouched(engine::GameObject&, engine::Vec2) { Rate::RateAction(false); }

// Differs from RateTouched in that it also closes the popup once the rating action has been
// called.
void InputSwitchManager::RateGreenTouched(engine::GameObject&, engine::Vec2) {
    Rate::RateAction(false);
    PopupManager::Instance().HidePopup();
}

void InputSwitchManager::RateBisGreenTouched(engine::GameObject&, engine::Vec2) { PopupManager::Instance().RateBisGift(); }

void InputSwitchManager::PopupCloseTouched(engine::GameObject&, engine::Vec2) { PopupManager::Instance().HidePopup(); }

void InputSwitchManager::ContactTouched(engine::GameObject&, engine::Vec2) { Contact::ContactAction(); }

void InputSwitchManager::GoVelmoraTouched(engine::GameObject&, engine::Vec2) { GoVelmora::GoVelmoraAction(); }

// Opens the privacy policy address from the game settings; without a URL opener the touch does
// nothing.
void InputSwitchManager::RestoreTouched(engine::GameObject&, engine::Vec2) {
    if (engine::UrlOpener* urls = engine().services().urls.get()) urls->Open(GameSettings::Current().privacyPolicyUrl);
}

// --- rows of the menu

namespace {
constexpr float kTapTolerance = 0.3f;  // world units between touch-down and touch-up

// The trailing number of a name such as "buttonLevel3" or "buttonLang07".
int TrailingNumber(const std::string& name, std::size_t digits) {
    // "buttonLevel3" with 1 digit gives 3; "buttonLang07" with 2 gives 7, as stoi reads "07" as
    // decimal, and "buttonLang10" gives 10. A name shorter than `digits`, or one that ends in
    // letters, throws.
    return std::stoi(name.substr(name.size() - digits));
}
}  // namespace

// Compares squared distances, which saves the root: offsets of 0.2 and 0.2 give 0.08, below 0.09,
// and count as a tap, while 0.3 and 0.1 give 0.10 and do not. Both points are converted at
// touch-up with the camera as it is then, so the tolerance is in world units whatever the screen
// resolution. Without a main camera nothing is a tap, and neither a level nor a language can be
// picked.
bool InputSwitchManager::IsTap(engine::Vec2 pos) const {
    engine::Camera* camera = engine().MainCamera();
    if (!camera) return false;
    const engine::Vec3 down = camera->ScreenToWorldPoint({_pointerPos.x, _pointerPos.y, 0});
    const engine::Vec3 up = camera->ScreenToWorldPoint({pos.x, pos.y, 0});
    const float dx = down.x - up.x;
    const float dy = down.y - up.y;
    return dx * dx + dy * dy < kTapTolerance * kTapTolerance;
}

// Stores all that the touch-up needs, including the lock state. LevelRowUp ignores the object it
// is given, so the row first touched is the one that opens, even if the finger lifts just over the
// edge of its neighbour.
void InputSwitchManager::LevelRowDown(engine::GameObject& go, engine::Vec2 pos) {
    _levelIndex = go.RequireComponent<LevelCellView>().GetIndex();
    _levelLocked = LevelScrollerController::Instance().IsCellLocked(_levelIndex);
    _pointerPos = pos;
    _levelSelected = true;
}

// A touch-up counts only after a touch-down on a level row; one that began elsewhere and slid onto
// the list finds the flag cleared. Locked rows and drags of the list end here without effect.
void InputSwitchManager::LevelRowUp(engine::GameObject&, engine::Vec2 pos) {
    if (!_levelSelected) return;
    const bool tap = IsTap(pos);
    if (_levelLocked || !tap) return;
    ScenesManager::Instance().loadScene("game", LoadingMode::Orange, 0.5f, false);
    TheTransporter::Instance().currentLevel = _levelIndex;
}

void InputSwitchManager::PrevDetectTouched(engine::GameObject&, engine::Vec2) { MenuElementsHandler::Instance().GoToMenu(); }

// Days count from 0 inside the game: "buttonLevel3" gives d = 2. The value is also kept in
// currentDay, from which ChangeLanguage later redraws the open list.
void InputSwitchManager::DayButtonTouched(engine::GameObject& go, engine::Vec2) {
    const int d = TrailingNumber(go.name(), 1) - 1;
    TheTransporter::Instance().currentDay = d;
    MenuElementsHandler& menu = MenuElementsHandler::Instance();
    menu.SetTitle(d);
    menu.GoToLevels(true);
    menu.SetDayProgress(d);
    LevelScrollerController::Instance().LoadData(d);
}

// Language ids count from 0 as well: "buttonLang07" gives 6. Nothing changes yet; the id just
// waits for the touch-up.
void InputSwitchManager::LangRowDown(engine::GameObject& go, engine::Vec2 pos) {
    _pointerPos = pos;
    _idLang = TrailingNumber(go.name(), 2) - 1;
    _langSelected = true;
}

// The table check comes before ChangeLanguage, so a language without levels is neither saved nor
// shown. Clearing the flag on refusal ends the pending choice, and a further touch-up does not
// repeat the warning.
void InputSwitchManager::LangRowUp(engine::GameObject&, engine::Vec2 pos) {
    if (!_langSelected || !IsTap(pos)) return;
    if (!LevelTables::Has(_idLang)) {
        // Its levels would be empty: the language stays as it is.
        engine::Log::Warning("No level table for language " + std::to_string(_idLang) + " yet; the language stays");
        _langSelected = false;
        return;
    }
    ChangeLanguage(_idLang);
}

// The order of steps matters: currentLang is set before the progress and the level table are
// refreshed, since neither of those calls is given the language, and the open list is filled last,
// when the new table has been loaded.
void InputSwitchManager::ChangeLanguage(int idLang) {
    LevelsParameters::SetLevelOrder(idLang);
    PopupManager::Instance().SetLanguage(idLang);
    SaveManager::Instance().SaveLang(idLang);
    LocalizationManager::Instance().SetSceneLocalized();
    TheTransporter& transporter = TheTransporter::Instance();
    transporter.currentLang = idLang;
    // Only a days screen has progress rings; none is made where there is none.
    const bool daysScreen = MenuElementsHandler::Existing() != nullptr;
    if (daysScreen) MenuElementsHandler::Instance().SetDaysProgress();
    transporter.GetLevelsDB();
    if (daysScreen) {
        MenuElementsHandler& menu = MenuElementsHandler::Instance();
        // The open list and its header were drawn in the old language and its progress.
        if (menu.inLevels) {
            // The day stays the same across the change, so the player remains in the list that was
            // open; the steps mirror DayButtonTouched without the move to the list.
            const int d = transporter.currentDay;
            menu.SetTitle(d);
            menu.SetDayProgress(d);
            LevelScrollerController::Instance().LoadData(d);
        }
    } else if (engine().activeSceneName() == "game") {
        // A board never mixes two languages: the menu opens in the new one.
        ScenesManager::Instance().loadScene("menu", LoadingMode::Black, 0.5f, false);
    }
}
