#pragma once
// The colour-scheme manager: converts the palette's hex strings into colours.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

class ColorsManager : public engine::Script {
    ENGINE_SCRIPT(ColorsManager)
public:
    // The stored instance, else the first object carrying the class, else a new "ColorsManager";
    // Init runs on every access and acts once.
    static ColorsManager& Instance();

    void Init();
    void CallMeMaybe() {}
    void Start() override;

    // Six hex digits RRGGBB (either case, blanks around a pair's digits allowed) to a colour with
    // alpha 1; anything after the sixth character is ignored. Throws std::invalid_argument otherwise.
    static engine::Color HexToColor(std::string_view hex);

private:
    static inline engine::Ref<ColorsManager> _instance;
    bool init = false;
};
