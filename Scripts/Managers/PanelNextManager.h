/*
 * Callers fill in the texts, the surprise flag and the clue number, then call ShowPanel, and the
 * rest runs by itself. The private methods are the stages and value setters that the tweens call
 * by name. The scene objects are looked up once and kept in the refs below, which stay unset until
 * Init has run.
 */
#pragma once
// The level-complete panel: slides in over the board with the day's cup, the praise word and
// the completed text, pays a first-time surprise's clue bonus, then either lets the board deal
// the next level behind it and slides away, or ends the day.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
// Names are enough here because the members hold these types through Ref or shared_ptr; the full
// headers are included where the members are used.
class Image;
class Material;
class ParticleEffect;
class Text;
class Transform;
class GameObject;
}  // namespace engine

class CluesCount;

class PanelNextManager : public engine::Script {
    ENGINE_SCRIPT(PanelNextManager)
public:
    static PanelNextManager& Instance();

    void Start() override;

    void SetTexts(const std::string& coffeeText, const std::string& finishedText, const std::string& cluesText);
    void SetLevelInfos(bool surprise) { isSurpriseLevel = surprise; }
    // Below 1 means no reward: nothing is saved and no badge is shown, even on a surprise level.
    void SetClues(int cluesnb) { cluesNumber = cluesnb; }
    void ShowPanel();
    // Plays the badge alone; the reward itself was saved in ShowPanel.
    void ShowClueBonus();
    void HidePanel();

    int GetCluesNumber() const { return cluesNumber; }
    bool GetIsSurpriseLevel() const { return isSurpriseLevel; }

private:
    void Init();
    void SetHighlightColor();
    void PanelShown();
    void PanelHidden();
    void PlaySmoke();
    void AddClues();

    void UpdateBGColor(engine::Color c);
    void UpdateCoffeeColor(engine::Color c);
    void MoveBGElement(engine::Vec2 p);
    void MoveCoffeeElement(engine::Vec2 p);
    void SizeCoffeeElement(engine::Vec3 s);
    void UpdateCoffeeTextColor(engine::Color c);
    void UpdateFinishedTextColor(engine::Color c);
    void SizeClueTopElement(engine::Vec3 s);
    void MoveClueBottomElement(engine::Vec2 p);
    void UpdateCluesTextColor(engine::Color c);
    void UpdateFilament(float amount);
    void SizeClueElectricity(engine::Vec3 s);
    void MoveClueElement(engine::Vec2 p);
    void SizeClueElement(engine::Vec3 s);
    void Wait(float ignored);

    engine::Ref<engine::Image> panelBackgroundImage;
    // The members named Transform hold the game object, and the setters go through its
    // transform().
    engine::Ref<engine::GameObject> panelBackgroundTransform;
    engine::Ref<engine::Image> panelNextCoffeeImage;
    engine::Ref<engine::GameObject> panelNextCoffeeTransform;
    engine::Ref<engine::Text> panelNextCoffeeText;
    engine::Ref<engine::Text> panelNextFinishedText;
    engine::Ref<engine::ParticleEffect> smoke;
    engine::Ref<engine::GameObject> panelNextCluesTopTransform;
    engine::Ref<engine::GameObject> panelNextCluesBottomTransform;
    engine::Ref<engine::Text> panelNextCluesText;
    engine::Ref<engine::Text> panelNextCluesNumberText;
    engine::Ref<engine::Image> panelNextCluesFilament;
    engine::Ref<engine::GameObject> panelNextCluesElectricityTransform;
    engine::Ref<engine::GameObject> panelNextCluesTransform;
    std::shared_ptr<engine::Material> panelNextCluesTop;
    engine::Ref<CluesCount> cluesCounter;
    // The base of the panel's timings: at 1, PanelShown comes about 2.53 after ShowPanel. Changing
    // it stretches the whole sequence evenly.
    float standardAnimTime = 1;
    int cluesNumber = 0;
    bool isSurpriseLevel = false;
    static inline engine::Ref<PanelNextManager> _instance;
    // True once every look-up in Init has succeeded.
    bool init = false;
};
