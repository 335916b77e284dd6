/*
 * Drives the two pages of the menu, the main page and the level list, which slide sideways in
 * opposite phases. In the menu the main page is at 0 and the levels at deltaAnimValue; in the
 * levels the main page is at minus deltaAnimValue and the levels at 0. Init finds the scene
 * objects, computes the seven day percentages and, after a return from an unfinished day, opens
 * directly on that day's levels. An animated change closes the input gate, runs two tweens that
 * call the translate methods by name, and opens the gate when the arriving page stops.
 */
#include "Scripts/Menu/MenuElementsHandler.h"

#include <string>

#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menu/Scroll/LevelScrollerController.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Slide passes these names to the tweens as strings; a method missing from this table could not be
// called by them.
void MenuElementsHandler::BindMethods(engine::MethodTable<MenuElementsHandler>& m) {
    m.Add("MainTranslate", &MenuElementsHandler::MainTranslate);
    m.Add("LevelsTranslateIn", &MenuElementsHandler::LevelsTranslateIn);
    m.Add("LevelsTranslateOut", &MenuElementsHandler::LevelsTranslateOut);
    m.Add("StartOfRotation", &MenuElementsHandler::StartOfRotation);
    m.Add("EndOfRotation", &MenuElementsHandler::EndOfRotation);
}
ENGINE_REGISTER_SCRIPT(MenuElementsHandler);

namespace {
constexpr float kSlideTime = 0.25f;
// The arriving page starts 0.12 s late and stops at 0.12 + 0.25 = 0.37 s, after the leaving page
// has stopped at 0.25 s.
constexpr float kArrivalDelay = 0.12f;

std::string Percent(int p) { return std::to_string(p) + "%"; }
}  // namespace

MenuElementsHandler& MenuElementsHandler::Instance() {
    MenuElementsHandler* instance = ManagerInstance<MenuElementsHandler>::Get(_instance, "MenuElementsHandler").first;
    instance->Init();
    return *instance;
}

// Unlike Instance, this neither creates a handler nor runs Init, so the result may be null or not
// yet set up.
MenuElementsHandler* MenuElementsHandler::Existing() {
    if (MenuElementsHandler* alive = _instance.TryGet()) return alive;
    return engine::Engine::Current().FindObjectOfType<MenuElementsHandler>();
}

void MenuElementsHandler::Start() {
    if (!init) Init();
}

void MenuElementsHandler::Init() {
    if (init) return;
    engine::Engine& e = engine();
    mainCanvas = e.FindRequired("main");
    cluesCanvas = e.FindRequired("cluesCanvas");
    LevelsCanvas = e.FindRequired("levels");
    myText = e.FindRequired("levelsTitle").RequireComponent<engine::Text>();
    myText2 = e.FindRequired("levelsTitle2").RequireComponent<engine::Text>();
    dayProgress = e.FindRequired("progressday").RequireComponent<engine::Image>();
    dayBgProgress = e.FindRequired("progressday-bg").RequireComponent<engine::Image>();
    dayProgressText = e.FindRequired("textprogressday").RequireComponent<engine::Text>();

    for (int n = 1; n <= 7; ++n) {
        // Sprite files are numbered from 1 and the arrays from 0: day 0 uses "Sprites/progress1"
        // and "Sprites/border1".
        dayProgressSprites.at(static_cast<std::size_t>(n - 1)) = e.resources().LoadSprite("Sprites/progress" + std::to_string(n));
        dayProgressBgSprites.at(static_cast<std::size_t>(n - 1)) = e.resources().LoadSprite("Sprites/border" + std::to_string(n));
    }
    // The list is first parked off to the side; the return from a game below may then move it to
    // 0, so this has to come first.
    LevelsTranslateIn(deltaAnimValue);
    dayProgressArray = {};
    // Must come before SetDayProgress below, which reads the percentages this stores.
    SetDaysProgress();

    TheTransporter& transporter = TheTransporter::Instance();
    // After a finished day the menu stays on the main page, where the next day can be chosen.
    if (transporter.comeBackFromGame && !transporter.comeBackFromFinishedDay) {
        const int d = transporter.currentDay;
        SetTitle(d);
        GoToLevels(false);
        SetDayProgress(d);
        LevelScrollerController::Instance().LoadData(d);
    }
    init = true;
}

// Fills dayProgressArray together with the labels and bars of the main page, so it has to run
// again when progress or language changes.
void MenuElementsHandler::SetDaysProgress() {
    engine::Engine& e = engine();
    SaveManager& saves = SaveManager::Instance();
    const int lang = TheTransporter::Instance().currentLang;
    // Read once: nothing writes the orders while the seven days are counted.
    const auto orders = saves.LoadLevelOrder();
    for (int d = 0; d < 7; ++d) {
        const int progress = saves.LoadDayProgression(lang, d);
        const int count = static_cast<int>(orders.at(static_cast<std::size_t>(d)).size());
        // Multiplying first keeps the integer division useful: 7 of 30 levels gives 700 / 30 = 23,
        // where 7 / 30 would already be 0. Rounding down means 100 appears only when the day is
        // complete. A day without a loaded order gives 0 and avoids dividing by zero.
        const int p = count == 0 ? 0 : progress * 100 / count;
        dayProgressArray.at(static_cast<std::size_t>(d)) = p;
        const std::string n = std::to_string(d + 1);
        e.FindRequired("textprogress" + n).RequireComponent<engine::Text>().text = Percent(p);
        e.FindRequired("progress" + n).RequireComponent<engine::Image>().SetFillAmount(static_cast<float>(p) / 100.0f);
    }
}

// The titles are copied from the main page's labels, so those must already hold the current
// language. Day 0 reads "day1text" and "coffee1".
void MenuElementsHandler::SetTitle(int idDay) {
    engine::Engine& e = engine();
    const std::string n = std::to_string(idDay + 1);
    const std::string day = e.FindRequired("day" + n + "text").RequireComponent<engine::Text>().text;
    const std::string drink = e.FindRequired("coffee" + n).RequireComponent<engine::Text>().text;
    myText->text = day;
    myText2->text = drink;
    TheTransporter::Instance().SetDayFullName(day, drink);
}

// Shows the percentage stored by the last SetDaysProgress and does not read the saves again. A day
// outside the arrays, negative ones included, throws from at().
void MenuElementsHandler::SetDayProgress(int myDay) {
    const auto index = static_cast<std::size_t>(myDay);
    dayProgress->sprite = dayProgressSprites.at(index);
    dayBgProgress->sprite = dayProgressBgSprites.at(index);
    const int p = dayProgressArray.at(index);
    dayProgressText->text = Percent(p);
    dayProgress->SetFillAmount(static_cast<float>(p) / 100.0f);
}

void MenuElementsHandler::GoToLevels(bool animate) {
    inLevels = true;
    // Without animation both pages are placed at once and the input gate is left as it is.
    if (!animate) {
        MainTranslate(-deltaAnimValue);
        LevelsTranslateIn(0);
        return;
    }
    StartOfRotation();
    // Starts from the pages' present positions, not their resting places, so a slide begun in the
    // middle of another continues without a jump.
    Slide(MainX(), -deltaAnimValue, "MainTranslate", LevelsX(), 0, "LevelsTranslateIn");
}

// The mirror of GoToLevels: here the levels leave first and the main page arrives.
void MenuElementsHandler::GoToMenu() {
    inLevels = false;
    StartOfRotation();
    Slide(LevelsX(), deltaAnimValue, "LevelsTranslateOut", MainX(), 0, "MainTranslate");
}

void MenuElementsHandler::Slide(float leavingFrom, float leavingTo, const char* leavingUpdate, float arrivingFrom,
                                float arrivingTo, const char* arrivingUpdate) {
    // Two slides at once would fight over the positions; the newer one wins.
    engine::Tweens::Stop(gameObject());
    engine::Tweens::ValueTo(gameObject(), {{"from", leavingFrom},
                                           {"to", leavingTo},
                                           {"time", kSlideTime},
                                           {"easetype", engine::Ease::InCubic},
                                           {"onupdate", leavingUpdate}});
    // Only the arriving tween has a completion callback. It ends last, so the gate opens once both
    // pages are at rest.
    engine::Tweens::ValueTo(gameObject(), {{"from", arrivingFrom},
                                           {"to", arrivingTo},
                                           {"time", kSlideTime},
                                           {"delay", kArrivalDelay},
                                           {"easetype", engine::Ease::OutCubic},
                                           {"onupdate", arrivingUpdate},
                                           {"oncomplete", "EndOfRotation"}});
}

float MenuElementsHandler::MainX() const { return mainCanvas->transform().localPosition.x; }
float MenuElementsHandler::LevelsX() const { return LevelsCanvas->transform().localPosition.x; }

void MenuElementsHandler::MainTranslate(float xPos) {
    mainCanvas->transform().localPosition = {xPos, 1, 1};
    // The clues canvas belongs to the main page and has to move with it, or it would stay over the
    // levels.
    cluesCanvas->transform().localPosition = {xPos, 1, 1};
}

void MenuElementsHandler::LevelsTranslateIn(float xPos) { LevelsCanvas->transform().localPosition = {xPos, 1, 1}; }

void MenuElementsHandler::LevelsTranslateOut(float xPos) { LevelsCanvas->transform().localPosition = {xPos, 1, 1}; }

// Each StartOfRotation needs a later EndOfRotation, or the menu stays closed to input; Slide
// provides it through the arriving tween.
void MenuElementsHandler::StartOfRotation() { InputSwitchManager::Instance().Unauthorize(); }

void MenuElementsHandler::EndOfRotation() { InputSwitchManager::Instance().Authorize(); }
