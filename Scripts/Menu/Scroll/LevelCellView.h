#pragma once
// One row view of the level list, filled from one record.

#include "Scripts/Menu/Scroll/LevelScrollerData.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListRowView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LevelCellView : public engine::ListRowView {
    ENGINE_SCRIPT(LevelCellView)
public:
    // Finds its elements below the row by the names its scene data gives ("" for the row itself).
    void Awake() override;

    void SetData(const LevelScrollerData& data);
    int GetIndex() const { return dataIndex; }

    engine::Ref<engine::Image> levelImage;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::Text> levelDetailsText;
    engine::Ref<engine::Image> levelLockedImage;
    engine::Ref<engine::Image> levelBackgroundImage;
    engine::Ref<engine::Image> levelNextImage;
    engine::Ref<engine::Image> levelBackgroundHighlightImage;
};
