/*
 * Fills one row of the level list from a LevelScrollerData record. Awake resolves the element
 * references from names in the row's scene data, and SetData then writes through them, so Awake
 * has to run before the first SetData.
 */
#include "Scripts/Menu/Scroll/LevelCellView.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Scripts/Managers/ColorsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LevelCellView::BindMethods(engine::MethodTable<LevelCellView>&) {}
ENGINE_REGISTER_SCRIPT(LevelCellView);

namespace {
constexpr const char* kSolvedArrow = "5D4037";

// An empty name, or the row's own name, selects the row object itself; other names are looked up
// below it. A missing object throws here, naming the row and the field, instead of leaving an
// empty reference for SetData to hit.
template <class T>
T& Element(const LevelCellView& row, const char* field) {
    const std::string name = row.fields().value(field, std::string());
    engine::GameObject& root = row.gameObject();
    engine::GameObject* go = name.empty() || name == root.name() ? &root : root.FindChild(name);
    if (!go) throw std::runtime_error("row \"" + root.name() + "\" has no \"" + name + "\" for " + field);
    return go->RequireComponent<T>();
}
}  // namespace

void LevelCellView::Awake() {
    levelImage = Element<engine::Image>(*this, "levelImage");
    levelNameText = Element<engine::Text>(*this, "levelNameText");
    levelDetailsText = Element<engine::Text>(*this, "levelDetailsText");
    levelLockedImage = Element<engine::Image>(*this, "levelLockedImage");
    levelBackgroundImage = Element<engine::Image>(*this, "levelBackgroundImage");
    levelNextImage = Element<engine::Image>(*this, "levelNextImage");
    levelBackgroundHighlightImage = Element<engine::Image>(*this, "levelBackgroundHighlightImage");
}

void LevelCellView::SetData(const LevelScrollerData& data) {
    levelImage->sprite = data.levelImage;
    levelNameText->text = data.levelName;
    levelDetailsText->text = data.levelDetail;
    // Rows are reused for other records, so both states are written on each call: a row that last
    // showed a locked level must get its arrow back.
    levelLockedImage->gameObject().SetActive(data.levelLocked);
    levelBackgroundImage->color = data.colorHex;
    levelNextImage->gameObject().SetActive(!data.levelLocked);
    levelBackgroundHighlightImage->gameObject().SetActive(data.currentLevel);
    levelNextImage->color = data.currentLevel ? engine::Color{1, 1, 1, 1} : ColorsManager::HexToColor(kSolvedArrow);
}
