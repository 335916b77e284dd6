/*
 * Runs the word board of a level as a chain of timed steps, with phase_ telling which one is under
 * way. ClearLetters shrinks the old tiles, PopLetters deals the next word, and LettersPopped opens
 * the board to the player. RegisterLetter moves tiles into the row until it is full, and
 * CheckResult then deals again, goes on to the next word or completes the level. The shared state
 * is wordsProgression, one number per word: 50 marks a found word, a smaller value counts the
 * letters already revealed by clues.
 */
#include "Scripts/Game/GameElementsHandler.h"

#include <algorithm>
#include <stdexcept>

#include "Scripts/CluesCount.h"
#include "Scripts/Logic/LevelNumberCalculator.h"
#include "Scripts/Logic/SlotsLettersPositionCalculator.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/PanelNextManager.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/TheTransporter.h"
#include "Scripts/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using GP = GameParameters;
using Calc = SlotsLettersPositionCalculator;

// The timers start their steps by these strings, so a step that is renamed or added has to be
// changed here and at its Timer call alike.
void GameElementsHandler::BindMethods(engine::MethodTable<GameElementsHandler>& m) {
    m.Add("PopLetters", &GameElementsHandler::PopLetters);
    m.Add("LettersPopped", &GameElementsHandler::LettersPopped);
    m.Add("CheckResult", &GameElementsHandler::CheckResult);
    m.Add("NextWordGame", &GameElementsHandler::NextWordGame);
    m.Add("PanelNextLevel", &GameElementsHandler::PanelNextLevel);
}
ENGINE_REGISTER_SCRIPT(GameElementsHandler);

namespace {
// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string Format(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

engine::PreferenceStores& Stores() {
    engine::PreferenceStores* stores = engine::Engine::Current().services().prefs.get();
    if (!stores) throw std::logic_error("no preference stores");
    return *stores;
}

int LengthOf(const std::string& word) { return static_cast<int>(GameElementsHandler::Letters(word).size()); }
}  // namespace

std::vector<std::string> GameElementsHandler::Letters(const std::string& word) { return engine::Utf8::Characters(word); }

GameElementsHandler& GameElementsHandler::Instance() {
    auto [instance, created] = ManagerInstance<GameElementsHandler>::Get(_instance, "GameElementsHandler");
    (void)created;
    // Init runs from here as well as from Start, so the board is ready for a caller that asks for
    // it earlier. The init flag turns later calls into no-ops.
    instance->Init();
    return *instance;
}

void GameElementsHandler::Awake() { rand = engine().services().random->NewGenerator(); }

void GameElementsHandler::Start() {
    if (!init) Init();
}

engine::Text& GameElementsHandler::LabelOf(GameObject& go) const {
    engine::Text* label = go.GetComponentInChildren<engine::Text>(true);
    if (!label) throw std::runtime_error("\"" + go.name() + "\" has no letter label");
    return *label;
}

engine::Image& GameElementsHandler::ImageOf(GameObject& go) const { return go.RequireComponent<engine::Image>(); }

void GameElementsHandler::Init() {
    if (init) return;
    engine::Engine& e = engine();
    gameTitle = e.FindRequired("gameTitle").RequireComponent<engine::Text>();
    gameTitle2 = e.FindRequired("gameTitle2").RequireComponent<engine::Text>();
    gameTitleIcon = e.FindRequired("gameTitleIcon").RequireComponent<engine::Image>();
    lettersContainer = e.FindRequired("gameContent");
    cluesCount = e.FindRequired("cluesContainer").RequireComponent<CluesCount>();
    bigCoffeeImage = e.FindRequired("panelNextCoffee").RequireComponent<engine::Image>();

    engine::Resources& res = e.resources();
    letterTemplate = res.LoadTemplate("Templates/gameLetter");
    slotTemplate = res.LoadTemplate("Templates/gameSlot");
    if (!letterTemplate || !slotTemplate) throw std::runtime_error("the letter and slot templates are missing");
    slotFoundSprite = res.LoadSprite("Sprites/slot_found_letter");
    registeredClueSprite = res.LoadSprite("Sprites/register_letter_clue");
    registeredErrorSprite = res.LoadSprite("Sprites/register_letter_noword");
    registeredClueMaterial = res.LoadMaterial("Materials/SlotClueUI");
    for (int d = 0; d < 7; ++d)
        bigCoffeeSprites[static_cast<std::size_t>(d)] = res.LoadSprite("Sprites/coffee-big" + std::to_string(d + 1));

    wordsToFind.clear();
    lettersGoList.clear();
    slotsGoList.clear();
    // SetNewScreen has to come first: it loads the words, colours and progress from which
    // SetNewGame builds the slots.
    SetNewScreen();
    SetNewGame();
    // Set only once the setup has succeeded, so an exception above leaves the next call to try
    // again, and before PanelNextLevel, so that a call to Instance() from there does not start a
    // second setup.
    init = true;
    if (FindFirstNonFoundWordIndex() == -1) PanelNextLevel();
}

void GameElementsHandler::SetNewScreen() {
    TheTransporter& play = TheTransporter::Instance();
    lang = play.currentLang;
    day = play.currentDay;
    level = play.currentLevel;
    difficulty = play.GetLevelDifficulty(day, level);
    isSurpriseLevel = difficulty > 49;
    SetStaticTitle();
    SetLevelTitle();
    const auto& words = play.GetLevel(day, level);
    wordsToFind.assign(words.begin(), words.end());
    // Later steps read word 0 without asking whether it exists, since its length sizes the whole
    // board.
    if (wordsToFind.empty()) throw std::runtime_error("level " + std::to_string(level) + " has no words");

    ColorsManager& colors = ColorsManager::Instance();
    supriseLettersColors.clear();
    if (isSurpriseLevel) {
        colors.ApplySurpriseColor();
        const int length = LengthOf(wordsToFind[0]);
        // The palette holds the colours for the positions of word 0. The map tells, for each
        // letter of another word, which of those positions lends its colour; 99 marks a letter
        // beyond the end of the map.
        const std::vector<Color> palette = colors.GetSurpriseLetterColors(length);
        for (const std::string& word : wordsToFind) {
            const std::vector<int> map = Utils::ArrayLettersOrderWords(wordsToFind[0], word);
            const int wordLength = LengthOf(word);
            std::vector<Color> letterColors;
            for (int p = 0; p < wordLength; ++p) {
                int source = p < static_cast<int>(map.size()) ? map[static_cast<std::size_t>(p)] : 99;
                // A letter with no match in word 0 takes its own position's colour.
                if (source < 0 || source >= length) source = length > 0 ? p % length : 0;
                letterColors.push_back(palette.empty() ? Color::White() : palette.at(static_cast<std::size_t>(source)));
            }
            supriseLettersColors.push_back(std::move(letterColors));
        }
    } else {
        colors.ApplyRandomColor();
    }
    currentHighlightColor = colors.hlColor;
    // Must follow the loading of the words, because the saved progress is checked against their
    // number and lengths.
    LoadWordsProgression();
    registeredLetters.clear();
    bigCoffeeImage->sprite = bigCoffeeSprites.at(static_cast<std::size_t>(day));
}

void GameElementsHandler::LoadWordsProgression() {
    std::vector<int> saved = SaveManager::Instance().LoadProgressionWords(lang, day, level);
    // Progress with a different number of entries cannot be matched to the words, so all of them
    // start at 0.
    if (saved.size() != wordsToFind.size()) {
        wordsProgression.assign(wordsToFind.size(), 0);
        return;
    }
    bool damaged = false;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const int v = saved[i];
        // Valid entries are 50 and clue counts from 0 to the length of the word: for a word of
        // five letters, 5 stays and 6 becomes 0. The repair is made in memory; the save changes
        // only with the next SaveWordsProgression.
        if (v == 50 || (v >= 0 && v <= LengthOf(wordsToFind[i]))) continue;
        saved[i] = 0;
        damaged = true;
    }
    if (damaged)
        engine::Log::Error("Saved word progress of language " + std::to_string(lang) + ", day " + std::to_string(day) +
                           ", level " + std::to_string(level) + " held values out of range; they read as 0");
    wordsProgression = std::move(saved);
}

void GameElementsHandler::SaveWordsProgression() {
    SaveManager::Instance().SaveProgressionWords(lang, day, level, wordsProgression);
}

// The result is also the word being dealt: {50, 2, 0} gives 1, so word 1 is next and has two clue
// letters. -1 means that the level is complete.
int GameElementsHandler::FindFirstNonFoundWordIndex() const {
    for (std::size_t i = 0; i < wordsProgression.size(); ++i)
        if (wordsProgression[i] < 50) return static_cast<int>(i);
    return -1;
}

void GameElementsHandler::SetStaticTitle() {
    gameTitle->text = TheTransporter::Instance().currentLevelFullName;
    gameTitleIcon->SetSprite("Sprites/day" + std::to_string(day + 1));
}

void GameElementsHandler::SetLevelTitle() {
    LocalizationManager& texts = LocalizationManager::Instance();
    if (isSurpriseLevel) {
        gameTitle2->text = texts.GetFieldLocalized("supriseLevelGenericText");
        return;
    }
    const int n = LevelNumberCalculator::GetRealLevelNumber(level) + 1;
    const int total = LevelNumberCalculator::GetRealLevelNumber(TheTransporter::Instance().GetDayLevelsCount(day) - 1) + 1;
    // PanelNextLevel cuts this title at the "/", so another separator here would have to be
    // changed there too.
    gameTitle2->text = Format(texts.GetFieldLocalized("levelGenericText"), std::to_string(n) + "/" + std::to_string(total));
}

void GameElementsHandler::PopSlots() {
    ClearSlots();
    const int length = LengthOf(wordsToFind.at(0));
    const int words = static_cast<int>(wordsToFind.size());
    const auto positions = Calc::GetSlotsPositions(length, words);
    // The length of word 0 sets one slot size and one row step for all the words of the level.
    slotSize = Calc::CalculateValue(length, 1, GP::slotSizeAttenuation);
    for (int i = 0; i < words; ++i) {
        const std::vector<std::string> letters = Letters(wordsToFind[static_cast<std::size_t>(i)]);
        std::vector<engine::Ref<GameObject>> slots;
        const auto& wordPositions = positions.at(static_cast<std::size_t>(i));
        for (std::size_t k = 0; k < wordPositions.size(); ++k) {
            GameObject& slot = engine().Instantiate(*slotTemplate, lettersContainer.get());
            slot.transform().localPosition = wordPositions[k];
            slot.transform().localScale = {slotSize, slotSize, 1};
            engine::Text& label = LabelOf(slot);
            label.text = k < letters.size() ? letters[k] : std::string();
            // The letter is in its slot from the start but fully transparent; RevealWordSlots
            // shows it by giving the label a visible colour.
            label.color = Color(0, 0, 0, 0);
            slots.emplace_back(slot);
        }
        slotsGoList.push_back(std::move(slots));
    }
    // The row of placed letters and the dealing of tiles both use these two values, so PopSlots
    // must run before CalculateRegisteredPositions and PopLetters.
    ySlotMax = positions.at(0).at(0).y;
    ySlotDelta = Calc::CalculateValue(length, GP::deltaYSlot, GP::deltaYSlotAttenuation);
}

void GameElementsHandler::ClearSlots() {
    for (auto& word : slotsGoList)
        for (auto& slot : word)
            if (GameObject* go = slot.TryGet()) engine().Destroy(go);
    slotsGoList.clear();
}

void GameElementsHandler::RevealFoundSlots() {
    for (std::size_t i = 0; i < wordsProgression.size(); ++i)
        if (wordsProgression[i] == 50) RevealWordSlots(static_cast<int>(i));
}

void GameElementsHandler::RevealWordSlots(int iWordFound) {
    const auto& slots = slotsGoList.at(static_cast<std::size_t>(iWordFound));
    for (std::size_t k = 0; k < slots.size(); ++k) {
        GameObject& slot = *slots[k];
        LabelOf(slot).color = currentHighlightColor;
        engine::Image& image = ImageOf(slot);
        image.sprite = slotFoundSprite;
        if (isSurpriseLevel) {
            image.material = nullptr;
            image.color = supriseLettersColors.at(static_cast<std::size_t>(iWordFound)).at(k);
        }
    }
}

void GameElementsHandler::CalculateRegisteredPositions(const std::vector<std::string>& words) {
    // The row lies one and a half row steps beyond the first slot row: with ySlotMax 200 and
    // ySlotDelta 60 its height is 290. PopLetters passes the same height to GetLettersPos, so the
    // two expressions must stay equal.
    registeredPositions = Calc::GetRegisteredLettersPositions(LengthOf(words.at(0)), ySlotMax + 1.5f * ySlotDelta);
}

// Starts the current word over without touching its progress. The slots are rebuilt before found
// words are revealed in them and before the row is measured from them. registeredWord and
// registeredLetterIndex keep their old values until PopLetters runs.
void GameElementsHandler::SetNewGame() {
    registeredLetters.clear();
    PopSlots();
    RevealFoundSlots();
    CalculateRegisteredPositions(wordsToFind);
    ClearLetters();
}

void GameElementsHandler::RegisterLetter(GameObject& go, bool clue) {
    // The player places tiles only while the dealt word waits; clues place them in any step.
    if (!clue && phase_ != BoardPhase::Waiting) return;
    engine::Image& image = ImageOf(go);
    // raycastTarget doubles as the mark of a tile not yet placed: it is cleared below, so a second
    // tap on the same tile adds no second letter.
    if (!clue && !image.raycastTarget) return;
    if (registeredLetterIndex >= static_cast<int>(registeredPositions.size())) return;
    image.raycastTarget = false;
    engine::Text& label = LabelOf(go);
    // The word is spelled in the order in which tiles are placed, and CheckResult compares this
    // string, not the tiles.
    registeredWord += label.text;
    registeredLetterIndex += 1;
    registeredLetters.emplace_back(go);

    // A tile placed while it still pops would grow back to full size in the row.
    engine::Tweens::Stop(go);
    // The index has already been raised, so the first tile takes position 0.
    const Vec3 spot = registeredPositions[static_cast<std::size_t>(registeredLetterIndex - 1)];
    engine::Tweens::MoveTo(go, {{"position", spot}, {"time", 0.3f}, {"easetype", "inoutcubic"}, {"islocal", true}});
    const float s = GP::registeredMaxSize * GP::registeredCoeffCompareToSlot * slotSize;
    engine::Tweens::ScaleTo(go, {{"scale", Vec3{s, s, 1}}, {"time", 0.5f}, {"easetype", "inoutcubic"}});
    label.fontSize = 38;

    // The last place starts the check. Its 0.55 seconds outlast the move (0.3) and the scaling
    // (0.5), and touch stays blocked until then so that nothing joins a full row.
    if (registeredLetterIndex == static_cast<int>(registeredPositions.size())) {
        UnauthorizeTouch();
        phase_ = BoardPhase::Checking;
        engine::Tweens::Timer(gameObject(), 0.55, "CheckResult");
    }
    if (clue) {
        label.color = ColorsManager::HexToColor(GP::clueTextColor);
        image.sprite = registeredClueSprite;
        image.material = registeredClueMaterial;
    }
}

void GameElementsHandler::ClearLetters() {
    UnauthorizeTouch();
    phase_ = BoardPhase::Shrinking;
    for (auto& tile : lettersGoList)
        if (GameObject* go = tile.TryGet())
            engine::Tweens::ScaleTo(*go, {{"scale", Vec3{0, 0, 0}}, {"time", 0.5f}, {"easetype", "inoutcubic"}});
    // Fires just after the 0.5 second shrink, so PopLetters destroys tiles that have already
    // vanished from view.
    engine::Tweens::Timer(gameObject(), 0.55, "PopLetters");
}

void GameElementsHandler::PopLetters() {
    UnauthorizeTouch();
    DestroyLetters();
    registeredWord.clear();
    registeredLetterIndex = 0;
    const int t = FindFirstNonFoundWordIndex();
    // With every word found there is nothing to deal: the old tiles are gone, touch stays blocked
    // and no further timer is set.
    if (t == -1) return;
    phase_ = BoardPhase::Popping;
    const std::string& word = wordsToFind.at(static_cast<std::size_t>(t));
    const std::vector<std::string> letters = Letters(word);
    const int length = static_cast<int>(letters.size());
    const float s = Calc::CalculateValue(length, 1, GP::letterSizeAttenuation);
    const auto positions = Calc::GetLettersPos(word, *rand, ySlotMax + 1.5f * ySlotDelta);
    // Tiles are created in the order of the word's letters, whatever place each one gets, so
    // lettersGoList[k] is always letter k. LettersPopped and ActivateClue rely on this to find the
    // tile of a clue.
    for (std::size_t k = 0; k < positions.size(); ++k) {
        GameObject& tile = engine().Instantiate(*letterTemplate, lettersContainer.get());
        tile.transform().localPosition = {positions[k].x, positions[k].y, 0};
        tile.transform().localScale = {0, 0, 0};
        engine::Text& label = LabelOf(tile);
        label.text = k < letters.size() ? letters[k] : std::string();
        label.color = currentHighlightColor;
        if (isSurpriseLevel) ImageOf(tile).color = supriseLettersColors.at(static_cast<std::size_t>(t)).at(k);
        // Tiles start one after another: tile 5 waits 0.1 + 5 * 0.05 = 0.35 seconds and grows
        // until 0.85. LettersPopped comes at 0.55, so a tile can be placed while it is still
        // growing.
        engine::Tweens::ScaleTo(tile, {{"scale", Vec3{s, s, 1}},
                                       {"time", 0.5f},
                                       {"delay", 0.1f + 0.05f * static_cast<float>(k)},
                                       {"easetype", "spring"}});
        lettersGoList.emplace_back(tile);
    }
    engine::Tweens::Timer(gameObject(), 0.55, "LettersPopped");
}

void GameElementsHandler::LettersPopped() {
    AuthorizeTouch();
    // Has to precede the loop below. If clues cover the entire word, the last RegisterLetter fills
    // the row and sets Checking, which a later assignment would overwrite.
    phase_ = BoardPhase::Waiting;
    const int t = FindFirstNonFoundWordIndex();
    if (t < 0) return;
    // Puts back the clue letters already paid for, from the first letter on, so a new deal after a
    // wrong word or a return to the level does not lose them.
    const int clues = wordsProgression[static_cast<std::size_t>(t)];
    for (int k = 0; k < clues && k < static_cast<int>(lettersGoList.size()); ++k)
        if (GameObject* tile = lettersGoList[static_cast<std::size_t>(k)].TryGet()) RegisterLetter(*tile, true);
}

void GameElementsHandler::CheckResult() {
    int found = -1;
    // Any word of the level counts, not just the one that was dealt, since the same letters may
    // spell another one. If the list held a word twice, the last match would win.
    for (std::size_t i = 0; i < wordsToFind.size(); ++i)
        if (registeredWord == wordsToFind[i]) found = static_cast<int>(i);
    if (found < 0) {
        const Color error = ColorsManager::HexToColor(GP::errorTextColor);
        for (auto& tile : registeredLetters)
            if (GameObject* go = tile.TryGet()) {
                LabelOf(*go).color = error;
                engine::Image& image = ImageOf(*go);
                image.sprite = registeredErrorSprite;
                image.material = nullptr;
            }
        // Deals the same word again. The tiles keep their error look while ClearLetters shrinks
        // them.
        SetNewGame();
        return;
    }
    // Spelling a word found earlier still sends its tiles to the slots, but neither progress nor
    // the save changes.
    if (wordsProgression[static_cast<std::size_t>(found)] != 50) {
        // A newly found word resets the clue counts of the others: {2, 0, 50} with word 1 found
        // becomes {0, 50, 50}. Found words are above 49 and keep their mark.
        for (int& v : wordsProgression)
            if (v <= 49) v = 0;
        wordsProgression[static_cast<std::size_t>(found)] = 50;
        SaveWordsProgression();
    }
    const auto& slots = slotsGoList.at(static_cast<std::size_t>(found));
    const float s = GP::registeredMaxSize * slotSize;
    const std::size_t placed = registeredLetters.size();
    for (std::size_t i = 0; i < placed && i < slots.size(); ++i) {
        GameObject* go = registeredLetters[i].TryGet();
        if (!go) continue;
        const float time = 0.5f + 0.025f * static_cast<float>(i);
        // The target is the slot's world position, hence no "islocal" here, unlike the move into
        // the row.
        engine::Tweens::MoveTo(*go, {{"position", slots[i]->transform().position()}, {"time", time}, {"easetype", "inoutcubic"}});
        engine::Tweens::ScaleTo(*go, {{"scale", Vec3{s, s, 1}}, {"time", time}, {"easetype", "inoutcubic"}});
    }
    // Empties only the list of placed tiles. The objects are still in lettersGoList, through which
    // DestroyLetters removes them after the flight.
    registeredLetters.clear();
    phase_ = BoardPhase::Flying;
    // The wait grows with the number of tiles: for seven, the last one lands after 0.5 + 6 * 0.025
    // = 0.65 seconds and the next step comes at 0.725.
    engine::Tweens::Timer(gameObject(), 0.55 + 0.025 * static_cast<double>(placed),
                          FindFirstNonFoundWordIndex() == -1 ? "PanelNextLevel" : "NextWordGame");
}

// Needs no shrinking step: the rebuilt slots already show the found word where its tiles have
// landed, and PopLetters removes those tiles at once. registeredPositions is kept, since the words
// and so the layout are the same.
void GameElementsHandler::NextWordGame() {
    PopSlots();
    RevealFoundSlots();
    PopLetters();
}

void GameElementsHandler::DestroyLetters() {
    for (auto& tile : lettersGoList)
        if (GameObject* go = tile.TryGet()) engine().Destroy(go);
    lettersGoList.clear();
}

void GameElementsHandler::UnauthorizeTouch() { InputSwitchManager::Instance().Unauthorize(); }

void GameElementsHandler::AuthorizeTouch() { InputSwitchManager::Instance().Authorize(); }

void GameElementsHandler::ActivateClue() {
    if (phase_ != BoardPhase::Waiting) return;
    const int t = FindFirstNonFoundWordIndex();
    if (t < 0) return;
    // The number of clues already given is also the index of the next letter to reveal.
    const int k = wordsProgression[static_cast<std::size_t>(t)];
    // Nothing is charged unless the letter the clue reveals has its tile on the board.
    if (k >= static_cast<int>(lettersGoList.size()) || !lettersGoList[static_cast<std::size_t>(k)].alive()) return;
    {
        // The charge and the revealed letter are saved in one transaction, so the one is not
        // recorded without the other. The block ends it before the board is changed.
        engine::PrefsTransaction step(Stores());
        cluesCount->DeltaClues(-1, true, 0);
        wordsProgression[static_cast<std::size_t>(t)] += 1;
        SaveWordsProgression();
    }
    // More than k tiles in the row means that the player has filled the place this clue belongs
    // to, so the word is dealt again and LettersPopped places all its clues. With k = 1, two
    // placed tiles cause a new deal, while a single one, the earlier clue, lets tile 1 go straight
    // into the row.
    if (registeredLetterIndex > k)
        SetNewGame();
    else
        RegisterLetter(*lettersGoList[static_cast<std::size_t>(k)], true);
}

void GameElementsHandler::PanelNextLevel() {
    TheTransporter& play = TheTransporter::Instance();
    LocalizationManager& texts = LocalizationManager::Instance();
    const bool lastOfDay = level + 1 == play.GetDayLevelsCount(day);
    std::string title = lastOfDay ? gameTitle->text : gameTitle2->text;
    // "Level 3/20" becomes "Level 3". A title without "/", as a surprise level may have, is kept
    // whole because substr takes npos as the rest of the string.
    if (!lastOfDay) title = title.substr(0, title.find('/'));

    std::string praise = texts.GetRandomField("panelCoffeeText");
    // Two different pieces exist in every language; the bound only keeps a damaged text from hanging.
    for (int tries = 0; praise == play.LastRDString && tries < 1000; ++tries) praise = texts.GetRandomField("panelCoffeeText");
    play.LastRDString = praise;
    const std::string finished = Format(texts.GetFieldLocalized("panelFinishedText"), title);

    PanelNextManager& panel = PanelNextManager::Instance();
    panel.SetTexts(praise, finished, texts.GetFieldLocalized("panelCluesText"));
    UnauthorizeTouch();
    phase_ = BoardPhase::Completing;
    // The board is drawn again with all its words revealed and without tiles, since this step is
    // also reached directly from Init and PanelDisapeared.
    PopSlots();
    RevealFoundSlots();
    DestroyLetters();

    // The completion, the day progress and a first surprise's reward stand or fall together.
    engine::PrefsTransaction step(Stores());
    SaveManager& saves = SaveManager::Instance();
    saves.DeleteProgressionWords(lang, day, level);
    // Day progress only ever rises: with 5 saved, finishing level 3 again compares 5 with 4 and
    // changes nothing. The surprise flag therefore reaches the panel only on a first completion.
    if (saves.LoadDayProgression(lang, day) < level + 1) {
        saves.SaveDayProgression(lang, day, level + 1);
        panel.SetLevelInfos(isSurpriseLevel);
    } else {
        panel.SetLevelInfos(false);
    }
    // Moves the play state on, while the member level still means the finished level until
    // SetNewScreen reads the new one. The clues earned below are therefore looked up with level.
    play.currentLevel = level + 1;
    panel.SetClues(play.GetCluesEarnedByDayAndLevel(day, level));
    panel.ShowPanel();
}

void GameElementsHandler::PanelDisapeared() {
    AuthorizeTouch();
    // A next level whose words were all found before its completion was saved has no word to
    // deal: it completes at once, as it does when opened, with no deal left pending.
    if (FindFirstNonFoundWordIndex() == -1) {
        PanelNextLevel();
        return;
    }
    // The new word is dealt before the popup checks, so the board is under way whether or not one
    // of them opens a popup.
    SetNewGame();
    if (SaveManager::Instance().HasRatedGame()) return;
    // level counts from 0 within the day's order, so 24 is the 25th level. These popups come as
    // the level begins, and not at all once the game has been rated.
    if (level == 24 || level == 177) {
        PopupManager& popup = PopupManager::Instance();
        popup.SetPanel(3);
        popup.ShowPopup(398);
    } else if (level == 68 || level == 111 || level == 254) {
        engine().FindRequired("UpCanvasClues").RequireComponent<engine::Canvas>().sortingOrder = 110;
        PopupManager& popup = PopupManager::Instance();
        popup.SetPanel(4);
        popup.ShowPopup(398);
    }
}
