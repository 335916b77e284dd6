#pragma once
// One row of the level list: icon, title, word and letter counts, lock, colour, next to play.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

class LevelScrollerData {
public:
    std::shared_ptr<const engine::Sprite> levelImage;
    std::string levelName;
    std::string levelDetail;
    bool levelLocked = false;
    engine::Color colorHex{1, 1, 1, 1};
    bool currentLevel = false;
};
