#pragma once
// The colour-scheme manager: fifteen level schemes, the menu and surprise schemes and the
// surprise letter palette, applied by colouring six shared materials; also converts the
// palette's hex strings into colours.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Scripts/Parameters/GameParameters.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Material;
}

class ColorsManager : public engine::Script {
    ENGINE_SCRIPT(ColorsManager)
public:
    // Background gradient top and bottom, and the tint of the UI materials (and, for level and
    // menu schemes, the letter colour).
    struct ColorSet {
        engine::Color gradientUp;
        engine::Color gradientDown;
        engine::Color highlight;
    };

    // The stored instance, else the first object carrying the class, else a new "ColorsManager";
    // Init runs on every access and acts once.
    static ColorsManager& Instance();

    void Init();
    void CallMeMaybe() {}
    void Start() override;

    void InitColorsDictionary();
    // A material that is missing is left empty (the resource loader names it once); applying a
    // scheme then colours the others.
    void InitResourcesLink();

    // Six hex digits RRGGBB (either case, blanks around a pair's digits allowed) to a colour with
    // alpha 1; anything after the sixth character is ignored. Throws std::invalid_argument otherwise.
    static engine::Color HexToColor(std::string_view hex);

    ColorSet GetColorScheme(GameParameters::colorsList colorProfileName) const;
    // A level scheme other than the one saved last as "lastColor"; saves the one drawn.
    ColorSet GetRandomColor();
    ColorSet GetMenuColor() const;
    ColorSet GetSurpriseColor() const;
    // The first myLength (0 to 13) palette colours, shuffled.
    std::vector<engine::Color> GetSurpriseLetterColors(int myLength) const;

    void ApplyRandomColor();
    void ApplyMenuColor();
    void ApplySurpriseColor();
    engine::Color GetHighlightColor() const { return hlColor; }

    std::map<GameParameters::colorsList, ColorSet> colorsDictionary;
    GameParameters::colorsList colorChosen = GameParameters::colorsList::teal;
    std::shared_ptr<engine::Material> bg;
    engine::Color hlColor = engine::Color::White();
    std::shared_ptr<engine::Material> CluesButton;
    std::shared_ptr<engine::Material> CluesBackground;
    std::shared_ptr<engine::Material> Reset;
    std::shared_ptr<engine::Material> Slot;
    std::shared_ptr<engine::Material> RegisteredClue;

private:
    void Apply(const ColorSet& scheme);

    static inline engine::Ref<ColorsManager> _instance;
    bool init = false;
};
