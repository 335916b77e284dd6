#pragma once
// The game screen's board: sets up the level the play state points at (titles, colours, slots,
// word progress), deals the target word's tiles, places letters, checks words, spends clues
// and completes the level.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
class Image;
class Material;
class RandomSource;
class Text;
}  // namespace engine

class CluesCount;

class GameElementsHandler : public engine::Script {
    ENGINE_SCRIPT(GameElementsHandler)
public:
    // Where the deal stands; tiles, "reset" and clues act only while it waits for input.
    enum class BoardPhase { Idle, Shrinking, Popping, Waiting, Checking, Flying, Completing };

    engine::Color currentHighlightColor = engine::Color::White();
    engine::Ref<engine::Text> gameTitle;
    engine::Ref<engine::Text> gameTitle2;
    engine::Ref<engine::Image> gameTitleIcon;
    std::unique_ptr<engine::RandomSource> rand;
    std::shared_ptr<const engine::Template> letterTemplate;
    std::shared_ptr<const engine::Template> slotTemplate;
    engine::Ref<engine::GameObject> lettersContainer;
    std::shared_ptr<const engine::Sprite> slotFoundSprite;
    float ySlotMax = 0;
    float ySlotDelta = 0;
    int registeredLetterIndex = 0;
    float slotSize = 1;
    engine::Ref<CluesCount> cluesCount;
    int lang = 0;
    int day = 0;
    int level = 0;
    int difficulty = 0;
    std::vector<int> wordsProgression;
    bool isSurpriseLevel = false;
    std::vector<std::vector<engine::Color>> supriseLettersColors;
    std::shared_ptr<const engine::Sprite> registeredClueSprite;
    std::shared_ptr<const engine::Sprite> registeredErrorSprite;
    std::shared_ptr<engine::Material> registeredClueMaterial;
    std::array<std::shared_ptr<const engine::Sprite>, 7> bigCoffeeSprites;
    engine::Ref<engine::Image> bigCoffeeImage;
    std::vector<std::string> wordsToFind;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> slotsGoList;
    std::vector<engine::Ref<engine::GameObject>> lettersGoList;
    std::vector<engine::Vec3> registeredPositions;
    std::string registeredWord;
    std::vector<engine::Ref<engine::GameObject>> registeredLetters;

    // The board of the scene, found or made; Init runs on every access and acts once.
    static GameElementsHandler& Instance();

    void Awake() override;
    void Start() override;

    void Init();
    void SetNewScreen();
    void SetNewGame();
    void LoadWordsProgression();
    void SaveWordsProgression();
    int FindFirstNonFoundWordIndex() const;
    void SetStaticTitle();
    void SetLevelTitle();
    void PopSlots();
    void ClearSlots();
    void RevealFoundSlots();
    void RevealWordSlots(int iWordFound);
    void CalculateRegisteredPositions(const std::vector<std::string>& words);
    void RegisterLetter(engine::GameObject& go, bool clue);
    void ClearLetters();
    void PopLetters();
    void LettersPopped();
    void CheckResult();
    void NextWordGame();
    void DestroyLetters();
    void UnauthorizeTouch();
    void AuthorizeTouch();
    void ActivateClue();
    void PanelNextLevel();
    void PanelDisapeared();

    BoardPhase phase() const { return phase_; }
    bool IsWaitingForInput() const { return phase_ == BoardPhase::Waiting; }

    // The characters of a word (UTF-8), one string each: one tile per character.
    static std::vector<std::string> Letters(const std::string& word);

private:
    engine::Text& LabelOf(engine::GameObject& go) const;
    engine::Image& ImageOf(engine::GameObject& go) const;

    static inline engine::Ref<GameElementsHandler> _instance;
    bool init = false;
    BoardPhase phase_ = BoardPhase::Idle;
};
