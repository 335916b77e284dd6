#pragma once
// A vertical recycling list: only rows in or near the viewport have row views; rows that
// leave it are parked inactive and handed out again by DequeueRow. The content object is
// laid out from the top (its anchors and pivot are put at its top edge), and the scroll
// position is the content's anchored y: 0 at the top, growing as the list scrolls down.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/ListRowView.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
public:
    ListView() { contentName_ = "Container"; }

    std::string rowTemplate;   // template path used by DequeueRow()
    float spacing = 0;         // canvas units between rows
    float paddingTop = 0;
    float paddingBottom = 0;
    float lookAhead = 0;       // canvas units kept built above and below the viewport

    void SetDataSource(ListViewDataSource* source);
    ListViewDataSource* dataSource() const;

    // A recycled row view made from the template, else a new copy of it in the content
    // (named template name + "(Clone)"); null when the template is missing or has no row view.
    ListRowView* DequeueRow();
    ListRowView* DequeueRow(std::string_view templatePath);
    ListRowView* DequeueRow(const Template& tmpl);
    template <class T>
    T* DequeueRow(std::string_view templatePath) {
        return dynamic_cast<T*>(DequeueRow(templatePath));
    }

    // Asks the data source again for everything; positionFactor 0 shows the top, 1 the end.
    void Reload(float positionFactor = 0);
    // Canvas units from the top of the list, clamped to [0, MaxScrollPosition()].
    float ScrollPosition();
    void SetScrollPosition(float position);
    float MaxScrollPosition();
    int NumberOfCells() const { return static_cast<int>(offsets_.size()); }
    // Top edge of a row, in canvas units from the top of the content.
    float RowOffset(int dataIndex) const;
    float ContentHeight() const { return contentHeight_; }

    // Rows that have views now, by data index.
    const std::map<int, Ref<ListRowView>>& activeRows() const { return active_; }
    ListRowView* RowAt(int dataIndex) const;
    std::size_t rowObjectCount() const;  // active and parked row objects
    void RefreshActiveCellViews();

    std::string TypeName() const override { return "ListView"; }
    void Load(const nlohmann::json& data) override;

    // Called by the UI system each frame: follows content moved from outside.
    void LateRefresh();

protected:
    void OnScrolled() override { Layout(); }

private:
    void Layout();
    void PrepareContent();
    void Park(ListRowView& row);
    void Place(ListRowView& row, int dataIndex);

    ListViewDataSource* source_ = nullptr;
    std::shared_ptr<LifeToken> sourceLife_;
    std::vector<float> offsets_;
    std::vector<float> heights_;
    float contentHeight_ = 0;
    std::map<int, Ref<ListRowView>> active_;
    std::vector<Ref<ListRowView>> parked_;
    std::vector<Ref<ListRowView>> all_;
    float laidOutAt_ = -1;
    bool laying_ = false;
};

}  // namespace engine
