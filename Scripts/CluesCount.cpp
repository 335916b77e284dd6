/*
 * Keeps nbClues in step with the balance held by SaveManager and mirrors it into the badge text,
 * the badge width and the button sprite. Awake finds the three parts by the child names given in
 * the script's fields, and Start loads the two sprites and the saved balance. DeltaClues relies on
 * both, because each call redraws the badge and picks a sprite again.
 */
#include "Scripts/CluesCount.h"

#include <stdexcept>
#include <string>

#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void CluesCount::BindMethods(engine::MethodTable<CluesCount>& m) { m.Add("AnimationEnded", &CluesCount::AnimationEnded); }
ENGINE_REGISTER_SCRIPT(CluesCount);

namespace {
engine::GameObject& Part(const CluesCount& counter, const char* field) {
    const nlohmann::json& f = counter.fields();
    if (!f.contains(field)) throw std::invalid_argument(std::string("the clue counter names no \"") + field + "\"");
    const std::string name = f.at(field).get<std::string>();
    engine::GameObject* go = counter.gameObject().FindChild(name);
    if (!go) throw std::invalid_argument("the clue counter has no \"" + name + "\" below it");
    return *go;
}
}  // namespace

void CluesCount::Awake() {
    count = Part(*this, "count").RequireComponent<engine::Text>();
    bg = Part(*this, "bg").RequireComponent<engine::Image>();
    button = Part(*this, "button").RequireComponent<engine::Image>();
}

void CluesCount::Start() {
    cluesButtonPlus = engine().resources().LoadSprite("Sprites/cluesplus");
    cluesButton = engine().resources().LoadSprite("Sprites/clues");
    nbClues = SaveManager::Instance().LoadClues();
    SetCount(nbClues);
    SetImage();
}

float CluesCount::BadgeWidth(int nb) {
    if (nb < 10) return 61;
    if (nb < 100) return 73;
    if (nb < 1000) return 86;
    return 101;
}

void CluesCount::SetCount(int nb) {
    count->text = std::to_string(nb);
    bg->transform().SetSizeWithCurrentAnchors(engine::Transform::Axis::Horizontal, BadgeWidth(nb));
}

void CluesCount::SetImage() {
    // The plain sprite needs both a positive balance and the active scene "game"; in other scenes
    // the plus sprite shows whatever the balance is.
    const bool onBoard = nbClues > 0 && engine().activeSceneName() == "game";
    button->sprite = onBoard ? cluesButton : cluesButtonPlus;
}

// An nb of 0 writes nothing and reloads the balance instead, which picks up a value saved by other
// code.
void CluesCount::DeltaClues(int nb, bool animate, float waitForAnimate) {
    if (nb != 0) {
        nbClues += nb;
        SaveManager::Instance().SaveClues(nbClues);
    } else {
        nbClues = SaveManager::Instance().LoadClues();
    }
    SetCount(nbClues);
    SetImage();
    // A spent clue (nb -1) never punches, even with animate set, while a reload with nb 0 can.
    if (animate && nb >= 0) AnimateButton(waitForAnimate);
}

void CluesCount::AnimateButton(float waitForAnimate) {
    engine::Tweens::PunchScale(gameObject(), {{"amount", engine::Vec3{1, 1, 1}},
                                              {"time", 1.0f},
                                              {"delay", waitForAnimate},
                                              {"oncomplete", "AnimationEnded"}});
}

// Called by name when the punch completes, so the string in AnimateButton must match the one in
// BindMethods.
void CluesCount::AnimationEnded() { gameObject().transform().localScale = {1, 1, 1}; }
