#pragma once
// The level list's data source: one record per level of a day, served to the recycling list,
// and the list's first scroll position near the day's next level to play.

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Menu/Scroll/LevelScrollerData.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "engine/ui/ListViewDataSource.h"

namespace engine {
class ListView;
class ListRowView;
}  // namespace engine

class LevelCellView;

class LevelScrollerController : public engine::Script, public engine::ListViewDataSource {
    ENGINE_SCRIPT(LevelScrollerController)
public:
    static constexpr float kRowHeight = 55;

    // The stored instance as it is; else the first active object carrying the class, else a new
    // "LevelScrollerController", either after its Init.
    static LevelScrollerController& Instance();

    void Start() override;
    // Becomes the list's data source. Without a list (a controller made by Instance) it only
    // says so.
    void Init();
    void CallMeMaybe() {}

    int GetNumberOfCells(engine::ListView& list) override;
    float GetCellViewSize(engine::ListView& list, int dataIndex) override;
    engine::ListRowView* GetCellView(engine::ListView& list, int dataIndex, int cellIndex) override;

    bool IsCellLocked(int dataIndex) const;
    void LoadData(int idDay);
    void JumpToIndex();

    // "{0} Слова, {1} Буквы" with the Russian plural forms for 5 or more.
    static std::string LevelDetail(const std::string& wordsText, int words, int letters);

    std::vector<LevelScrollerData> _data;
    engine::Ref<engine::ListView> myScroller;
    std::shared_ptr<const engine::Template> levelCellViewTemplate;
    int lastLevelUnlocked = 0;

private:
    bool HasList() const;

    static inline engine::Ref<LevelScrollerController> _instance;
    bool init = false;
};
