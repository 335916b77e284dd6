/*
 * Keeps row views only for the data rows near the viewport and recycles the rest. Reload measures
 * every row through the data source, sizes the content and sets the scroll position, which leads
 * through OnScrolled to Layout. Layout parks the rows that left the window and asks the source for
 * the missing ones; the source normally answers by calling DequeueRow, which takes from the parked
 * rows first. Rows are held by Ref, so one destroyed elsewhere is noticed and dropped.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

// Only stores the source; rows appear after Reload. If the source is also an Object, its life
// token lets dataSource() return null once it is dead. Any other source has no token, so it must
// outlive its use here or be replaced first.
void ListView::SetDataSource(ListViewDataSource* source) {
    source_ = source;
    const auto* object = dynamic_cast<const Object*>(source);
    sourceLife_ = object ? object->life() : nullptr;
}

ListViewDataSource* ListView::dataSource() const {
    if (sourceLife_ && !sourceLife_->alive) return nullptr;
    return source_;
}

ListRowView* ListView::DequeueRow() {
    if (rowTemplate.empty()) {
        Log::Error("ListView on \"" + gameObject().name() + "\" has no row template");
        return nullptr;
    }
    return DequeueRow(rowTemplate);
}

ListRowView* ListView::DequeueRow(std::string_view templatePath) {
    auto tmpl = engine().resources().LoadTemplate(templatePath);
    return tmpl ? DequeueRow(*tmpl) : nullptr;
}

// Hands out a living parked row with the same template path, else instantiates one. A recycled row
// comes back still inactive and with its old contents; Place activates it, and the source has to
// refill it.
ListRowView* ListView::DequeueRow(const Template& tmpl) {
    for (auto it = parked_.begin(); it != parked_.end(); ++it) {
        ListRowView* row = it->TryGet();
        if (row && row->templatePath == tmpl.path) {
            parked_.erase(it);
            return row;
        }
    }
    // Dead entries are swept only when no parked row matched, just before the costlier
    // instantiation.
    std::erase_if(parked_, [](const Ref<ListRowView>& r) { return !r.alive(); });
    GameObject* parent = content();
    GameObject& made = engine().Instantiate(tmpl, parent ? parent : &gameObject());
    ListRowView* row = made.GetComponent<ListRowView>();
    if (!row) {
        Log::Error("Row template \"" + tmpl.path + "\" has no row view");
        engine().Destroy(&made);
        return nullptr;
    }
    row->templatePath = tmpl.path;
    std::erase_if(all_, [](const Ref<ListRowView>& r) { return !r.alive(); });
    all_.emplace_back(row);
    return row;
}

// The offset includes paddingTop. An index outside the last Reload's rows throws
// std::out_of_range.
float ListView::RowOffset(int dataIndex) const { return offsets_.at(static_cast<std::size_t>(dataIndex)); }

ListRowView* ListView::RowAt(int dataIndex) const {
    auto it = active_.find(dataIndex);
    return it == active_.end() ? nullptr : it->second.TryGet();
}

std::size_t ListView::rowObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(all_.begin(), all_.end(), [](const Ref<ListRowView>& r) { return r.alive(); }));
}

void ListView::RefreshActiveCellViews() {
    for (auto& [index, ref] : active_)
        if (ListRowView* row = ref.TryGet()) engine().Guard(row, "RefreshCellView", [&] { row->RefreshCellView(); });
}

float ListView::ScrollPosition() { return ScrollOffset().y; }

float ListView::MaxScrollPosition() { return MaxScrollOffset().y; }

void ListView::SetScrollPosition(float position) { SetScrollOffset({ScrollOffset().x, position}); }

void ListView::PrepareContent() {
    GameObject* c = content();
    if (!c) return;
    Transform& t = c->transform();
    // Read before the anchors, pivot and size change, since those move the content; the last line
    // puts the scroll position back as the anchored y.
    const float scroll = ScrollPosition();
    t.anchorMin.y = t.anchorMax.y = 1;
    t.pivot.y = 1;
    t.SetSizeWithCurrentAnchors(Transform::Axis::Vertical, contentHeight_);
    t.SetAnchoredPosition({t.anchoredPosition().x, scroll});
}

void ListView::Reload(float positionFactor) {
    // Parked rather than destroyed, so the layout at the end of this reload can reuse these row
    // objects.
    for (auto& [index, ref] : active_)
        if (ListRowView* row = ref.TryGet()) Park(*row);
    active_.clear();

    int count = 0;
    if (ListViewDataSource* source = dataSource())
        engine().Guard(this, "GetNumberOfCells", [&] { count = std::max(0, source->GetNumberOfCells(*this)); });
    offsets_.assign(static_cast<std::size_t>(count), 0);
    heights_.assign(static_cast<std::size_t>(count), 0);
    // Running top edge of the next row. With paddingTop 10, spacing 5, paddingBottom 10 and
    // heights 40 and 60, the offsets are 10 and 55 and the content height is 125; no spacing
    // follows the last row.
    float y = paddingTop;
    for (int i = 0; i < count; ++i) {
        float h = 0;
        // A source that died in an earlier call gives no sizes.
        if (ListViewDataSource* source = dataSource())
            engine().Guard(this, "GetCellViewSize", [&] { h = std::max(0.0f, source->GetCellViewSize(*this, i)); });
        offsets_[static_cast<std::size_t>(i)] = y;
        heights_[static_cast<std::size_t>(i)] = h;
        y += h + (i + 1 < count ? spacing : 0);
    }
    contentHeight_ = y + paddingBottom;
    PrepareContent();
    StopMovement();
    // A negative value means not laid out. It is reset before scrolling because Layout overwrites
    // it; if Layout returns early, LateRefresh sees the mark and tries again.
    laidOutAt_ = -1;
    SetScrollPosition(std::clamp(positionFactor, 0.0f, 1.0f) * MaxScrollPosition());
}

void ListView::Park(ListRowView& row) {
    row.gameObject().SetActive(false);
    parked_.emplace_back(&row);
}

void ListView::Place(ListRowView& row, int dataIndex) {
    GameObject& go = row.gameObject();
    GameObject* c = content();
    // The anchored position below is relative to the parent, so the row must be under the content
    // first.
    if (c && go.parent() != c) go.SetParent(c);
    const float h = heights_.at(static_cast<std::size_t>(dataIndex));
    Transform& t = go.transform();
    t.anchorMin.y = t.anchorMax.y = 1;
    t.sizeDelta.y = h;
    const float x = t.anchoredPosition().x;
    // Anchored y runs downward as negative values from the content's top to the row's pivot.
    // Offset 55 and height 60 give -85 with a pivot of 0.5, and -55 with a pivot of 1.
    t.SetAnchoredPosition({x, -(offsets_.at(static_cast<std::size_t>(dataIndex)) + h * (1 - t.pivot.y))});
    row.dataIndex = dataIndex;
    row.cellIndex = dataIndex;
    go.SetActive(true);
}

void ListView::Layout() {
    // A source that scrolls the list from inside GetCellView would come back here through
    // OnScrolled; the flag stops that nested pass from changing active_ under the running one.
    if (laying_ || !content()) return;
    laying_ = true;
    const float scroll = ScrollPosition();
    laidOutAt_ = scroll;
    const float top = scroll - lookAhead;
    const float bottom = scroll + ViewportRect().height + lookAhead;
    const int count = NumberOfCells();
    // First row whose bottom edge is below the top of the window.
    int first = static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), top) - offsets_.begin()) - 1;
    // The search gives -1 when the window starts above the first row. With offsets 10 and 55,
    // heights 40 and 60 and a top of 52, it gives row 0, which ends at 50, so the loop moves on to
    // row 1. The search needs offsets that do not decrease.
    first = std::max(first, 0);
    while (first < count && offsets_[first] + heights_[first] <= top) ++first;
    int last = first;
    while (last < count && offsets_[last] < bottom) ++last;  // one past the last shown

    // Leaving rows are parked before new ones are requested, so the same pass can reuse them. Rows
    // still in the window are kept without asking the source again; changed data needs Reload or
    // RefreshActiveCellViews.
    for (auto it = active_.begin(); it != active_.end();) {
        ListRowView* row = it->second.TryGet();
        if (row && it->first >= first && it->first < last) {
            ++it;
            continue;
        }
        if (row) Park(*row);
        it = active_.erase(it);
    }
    for (int i = first; i < last; ++i) {
        if (active_.count(i)) continue;
        ListViewDataSource* source = dataSource();
        if (!source) break;
        ListRowView* row = nullptr;
        engine().Guard(this, "GetCellView", [&] { row = source->GetCellView(*this, i, i); });
        // The index stays out of active_, so the next Layout asks for it again.
        if (!row || !row->IsAlive()) continue;
        // A source may return a row it held on to instead of dequeuing it; left in parked_, that
        // row could be handed out a second time.
        std::erase_if(parked_, [row](const Ref<ListRowView>& r) { return r.raw() == row; });
        Place(*row, i);
        active_[i] = row;
    }
    laying_ = false;
}

void ListView::LateRefresh() {
    if (!content()) return;
    const float scroll = ScrollPosition();
    // Content moved directly through its transform does not call OnScrolled, so the position is
    // compared here; differences up to 0.01 units are ignored.
    if (laidOutAt_ < 0 || std::abs(scroll - laidOutAt_) > 0.01f) Layout();
}

// Loading does not lay out again: spacing and padding take effect at the next Reload, lookAhead at
// the next Layout.
void ListView::Load(const nlohmann::json& data) {
    ScrollView::Load(data);
    rowTemplate = data.value("rowTemplate", rowTemplate);
    spacing = data.value("spacing", spacing);
    paddingTop = data.value("paddingTop", paddingTop);
    paddingBottom = data.value("paddingBottom", paddingBottom);
    lookAhead = data.value("lookAhead", lookAhead);
}

}  // namespace engine
