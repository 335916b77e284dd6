// The recycling list: few row objects, rows bound to the right data, clamped scrolling,
// drags that scroll only once the finger really moves, and rows that stay tappable.

#include <cmath>

#include "UiTestSupport.h"

namespace uitest {
namespace {

// Scrolls a list of 317 rows, each 55 units high, through a 470-unit window and checks that a few
// row objects serve them all. The list asks TestSource for the count, the sizes and a view for
// each row it needs; the source takes a row object from DequeueRow, marks it with the data index
// and returns it. ExpectRowsBound then compares marks, labels and places with the scroll position.
// The data source has to be set before Reload, which Build does for each test.
class TestRow : public ListRowView {
    ENGINE_SCRIPT(TestRow)
public:
    int shown = -1;
};
void TestRow::BindMethods(MethodTable<TestRow>&) {}
ENGINE_REGISTER_SCRIPT(TestRow);

// Counts the list's questions so that tests can tell reuse from creation and see whether a dying
// source is still asked. The defaults match kMaxScroll and the row arithmetic below, so count and
// row height have to change together with those.
class TestSource : public Script, public ListViewDataSource {
    ENGINE_SCRIPT(TestSource)
public:
    int count = 317;
    int fills = 0;
    int sizes = 0;
    bool destroySelfOnCount = false;
    int GetNumberOfCells(ListView&) override {
        // The object goes away in the middle of the list's own call. A plausible count is still
        // returned, so the list has to notice the loss itself and cannot rely on getting zero
        // rows.
        if (destroySelfOnCount) engine().Destroy(&gameObject());
        return count;
    }
    float GetCellViewSize(ListView&, int) override {
        ++sizes;
        return 55;
    }
    ListRowView* GetCellView(ListView& list, int dataIndex, int) override {
        // The row may have shown other data before, so everything that depends on the index is
        // written again on each fill. A value left out here would show up as a stale row after
        // scrolling.
        auto* row = list.DequeueRow<TestRow>("Templates/Row");
        row->shown = dataIndex;
        row->gameObject().FindChild("label")->GetComponent<Text>()->text = "row " + std::to_string(dataIndex);
        ++fills;
        return row;
    }
};
void TestSource::BindMethods(MethodTable<TestSource>&) {}
ENGINE_REGISTER_SCRIPT(TestSource);

// A 400x470 window centred on the screen: its top edge is at screen y 875.
constexpr float kWindowTop = 875;
// The content is 317 * 55 = 17435 units high, and scrolling ends when its last 470 units fill the
// window.
constexpr float kMaxScroll = 317 * 55 - 470;  // 16965

class ListViewTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // The anchors stretch the row across the container's width and hang it from the top, so
        // the size adds 55 in height and nothing in width. The image is fully transparent but
        // catches touches, which makes the row a hit.
        Write("Templates/Row.json", R"({"name":"Row","transform":{"anchorMin":[0,1],"anchorMax":[1,1],"size":[0,55]},
            "components":[{"type":"Image","color":"ffffff00"},{"type":"TestRow"}],
            "children":[{"name":"label","components":[{"type":"Text"}]}]})");
    }
    // listFields continues the ListView component and needs a leading comma; more holds whole
    // objects and gets its comma here. Inertia is off by default so that the position after a drag
    // is exact. The container's pivot is at its top, so its anchored y equals the scroll position.
    void Build(const std::string& listFields = R"(,"inertia":false)", const std::string& more = "") {
        LoadObjects(R"({"name":"Source","components":[{"type":"TestSource"}]},)" +
                    CanvasJson("C", "",
                               Box("List", 0, 0, 400, 470,
                                   R"({"type":"Image","color":"00000000"},{"type":"RectMask"},{"type":"ListView","rowTemplate":"Templates/Row")" +
                                       listFields + "}",
                                   R"(,"children":[{"name":"Container","transform":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1]}}])")) +
                    (more.empty() ? "" : "," + more));
        list = Obj("List").GetComponent<ListView>();
        source = Obj("Source").GetComponent<TestSource>();
        list->SetDataSource(source);
        list->Reload(0);
    }
    // Every row with a view shows its own data, sits at its place and is in the window.
    void ExpectRowsBound(const char* when) {
        // A failed ASSERT in this helper leaves the helper alone; the calling test goes on.
        const float scroll = list->ScrollPosition();
        ASSERT_FALSE(list->activeRows().empty()) << when;
        for (const auto& [index, ref] : list->activeRows()) {
            auto* row = dynamic_cast<TestRow*>(ref.TryGet());
            ASSERT_NE(row, nullptr) << when;
            EXPECT_EQ(row->dataIndex, index) << when;
            EXPECT_EQ(row->shown, index) << when;
            EXPECT_EQ(row->gameObject().FindChild("label")->GetComponent<Text>()->text, "row " + std::to_string(index));
            EXPECT_TRUE(row->gameObject().activeInHierarchy()) << when;
            EXPECT_EQ(row->gameObject().name(), "Row(Clone)");
            // Content anchored y plus the row's local y: the row centre from the window top.
            const float y = Obj("Container").transform().anchoredPosition().y + row->transform().localPosition.y;
            // A row's centre lies 55 * index + 27.5 below the top of the content, and scrolling
            // lifts it. Row 98 at scroll position 5390 gives 5390 - 5417.5 = -27.5, half a row
            // below the window's top.
            EXPECT_NEAR(y, scroll - (55 * index + 27.5f), 1e-2) << when << " row " << index;
            EXPECT_GT(y + 27.5f, -470 - 1e-2) << when << " row " << index << " is below the window";
            EXPECT_LT(y - 27.5f, 1e-2) << when << " row " << index << " is above the window";
        }
        // No gap: every row that shows in the window has a view.
        const int first = static_cast<int>(std::floor(scroll / 55));
        const int last = std::min(316, static_cast<int>(std::ceil((scroll + 470) / 55)) - 1);
        for (int i = first; i <= last; ++i) EXPECT_NE(list->RowAt(i), nullptr) << when << " row " << i;
    }
    // The screen point of the centre of a row, by its data index.
    Vec2 RowCentre(int index) { return {360, kWindowTop - (55 * index + 27.5f - list->ScrollPosition())}; }
    // The finger lifts at the point of the last move, so the release adds no distance of its own.
    void Drag(Vec2 from, Vec2 step, int steps) {
        Down(from);
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) Move(p = p + step);
        Up(p);
    }

    ListView* list = nullptr;
    TestSource* source = nullptr;
};

TEST_F(ListViewTest, A317RowListKeepsOnlyAFewRowObjectsWhileScrolling) {
    Build();
    EXPECT_EQ(list->NumberOfCells(), 317);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 317 * 55);
    EXPECT_EQ(list->activeRows().size(), 9u);
    ExpectRowsBound("after reload");
    std::size_t most = 0;
    // A step of 37 is less than a row, so rows enter and leave one at a time. The loop runs past
    // the end to include clamped positions.
    for (float s = 0; s <= kMaxScroll + 100; s += 37) {
        list->SetScrollPosition(s);
        most = std::max(most, list->rowObjectCount());
        // Checks each 40th step. The positions are whole numbers small enough for a float to hold
        // exactly, so comparing the remainder with 0 is reliable.
        if (std::fmod(s, 37 * 40) == 0) ExpectRowsBound("while scrolling down");
    }
    // Each step back crosses almost four rows, so several are replaced at once. The last position
    // is 16965 - 80 * 211 = 85, not 0.
    for (float s = kMaxScroll; s >= 0; s -= 211) list->SetScrollPosition(s);
    ExpectRowsBound("after scrolling back");
    // A 470-unit window can touch 10 rows at once, for example 0 to 9 at scroll position 50, which
    // leaves room for one spare.
    EXPECT_LE(most, 11u) << "rows are reused, not made for every data row";
    EXPECT_GT(source->fills, 317) << "rows are refilled as they come into view";
}

TEST_F(ListViewTest, ScrollPositionIsClampedAndReloadPlacesItByFactor) {
    Build();
    struct Case {
        float asked, got;
    } positions[] = {{0, 0}, {55, 55}, {5390, 5390}, {16965, 16965}, {20000, kMaxScroll}, {-10, 0}};
    for (const auto& c : positions) {
        list->SetScrollPosition(c.asked);
        EXPECT_FLOAT_EQ(list->ScrollPosition(), c.got) << c.asked;
        EXPECT_FLOAT_EQ(Obj("Container").transform().anchoredPosition().y, c.got) << "the content moves";
        ExpectRowsBound("set position");
    }
    struct Reload {
        float factor, position;
        int firstRow;
    } reloads[] = {{0, 0, 0}, {1, kMaxScroll, 308}, {0.5f, kMaxScroll / 2, 154}};
    // The factor is a share of the largest scroll position: 0.5 gives 8482.5, and 8482.5 / 55 is
    // about 154.2, so row 154 is the first to show.
    for (const auto& r : reloads) {
        list->Reload(r.factor);
        EXPECT_NEAR(list->ScrollPosition(), r.position, 1e-2) << r.factor;
        EXPECT_NE(list->RowAt(r.firstRow), nullptr) << r.factor;
        ExpectRowsBound("reload");
    }
    list->Reload(1);
    EXPECT_NE(list->RowAt(316), nullptr);

    // A shorter list: fewer rows, no scrolling past its end; an empty list has no rows.
    source->count = 5;
    // Five rows take 275 units, less than the window. The scroll range would be negative and has
    // to become 0, even when the reload asks for the end.
    list->Reload(1);
    EXPECT_EQ(list->activeRows().size(), 5u);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    source->count = 0;
    list->Reload(0);
    EXPECT_TRUE(list->activeRows().empty());
    EXPECT_LE(list->rowObjectCount(), 11u);
}

TEST_F(ListViewTest, DragScrollsOnlyPastTheThresholdAndStaysInRange) {
    struct Case {
        const char* what;
        float start;   // scroll position before the drag
        Vec2 from;
        Vec2 step;     // per frame, screen pixels
        int steps;
        float expected;
    };
    // A canvas unit is one screen pixel here, so finger distance equals scroll distance. Ten moves
    // of 20 give 9 * 20 = 180, because the first is spent on the threshold. The window's bottom
    // edge is at 875 - 470 = 405, so the drag from y 300 starts outside; it later enters the
    // window and still must not scroll.
    const std::vector<Case> cases = {
        {"a tap without movement", 0, {360, 800}, {0, 0}, 0, 0},
        {"a finger held still", 1000, {360, 800}, {0, 0}, 5, 1000},
        {"a wiggle within the threshold", 0, {360, 800}, {0, 3}, 3, 0},
        // The first move crosses the threshold and starts the drag; the next nine scroll.
        {"a drag upwards scrolls down", 0, {360, 500}, {0, 20}, 10, 180},
        {"a drag downwards scrolls up", 1000, {360, 500}, {0, -20}, 10, 820},
        {"sideways moves do not scroll a vertical list", 0, {300, 500}, {20, 0}, 5, 0},
        {"dragging down at the top stays at the top", 0, {360, 500}, {0, -30}, 10, 0},
        {"dragging far up stops at the end", kMaxScroll - 100, {360, 420}, {0, 400}, 5, kMaxScroll},
        {"a drag that starts outside the list", 0, {360, 300}, {0, 20}, 10, 0},
    };
    for (const auto& c : cases) {
        Build();
        list->SetScrollPosition(c.start);
        Drag(c.from, c.step, c.steps);
        EXPECT_NEAR(list->ScrollPosition(), c.expected, 1e-2) << c.what;
        ExpectRowsBound(c.what);
    }
}

// The dimmer is invisible but catches, and its canvas sorts higher. The list must therefore take
// its drags from the hit test and not from its own rectangle.
TEST_F(ListViewTest, AnElementAboveTheListTakesTheTouch) {
    Build(R"(,"inertia":false)",
          CanvasJson("Popup", R"(,"sortingOrder":80)", Box("Dimmer", 0, 0, 720, 1280, R"({"type":"Image","color":"00000000"})")));
    Drag({360, 500}, {0, 20}, 10);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
}

TEST_F(ListViewTest, InertiaGlidesAfterAFlickAndStopsAtTheEnds) {
    Build(R"(,"inertia":true)");
    Drag({360, 450}, {0, 40}, 8);
    const float released = list->ScrollPosition();
    Frame(10);
    const float glided = list->ScrollPosition();
    EXPECT_GT(glided, released) << "a flick keeps the list moving";
    Frame(600);
    const float settled = list->ScrollPosition();
    Frame(10);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), settled) << "and it comes to rest";
    ExpectRowsBound("after gliding");

    // The drag asks for 300 units with 50 left and releases at speed, so neither the drag nor the
    // glide may pass the end.
    list->SetScrollPosition(kMaxScroll - 50);
    Drag({360, 450}, {0, 60}, 6);
    Frame(120);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), kMaxScroll);

    // A finger that lands on a gliding list stops it.
    list->SetScrollPosition(3000);
    Drag({360, 450}, {0, 40}, 8);
    Down({360, 600});
    // Read after the finger lands and before it lifts. The finger does not move, so the later
    // release must not bring back the old speed.
    const float caught = list->ScrollPosition();
    Frame(20);
    Up({360, 600});
    Frame(20);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), caught);
}

TEST_F(ListViewTest, RowsStayTappableThroughTheHitTest) {
    Build();
    list->SetScrollPosition(5390);  // row 98 at the top
    // At this position rows 98 to 106 show in the window, so all three centres can be touched.
    for (int index : {98, 100, 105}) {
        const auto hits = ui().RaycastAll(*eng, RowCentre(index));
        ASSERT_FALSE(hits.empty());
        // The label's text does not ask for touches, so the row's own image is the top hit.
        EXPECT_EQ(hits.front().gameObject->name(), "Row(Clone)");
        EXPECT_EQ(hits.front().gameObject->GetComponent<ListRowView>()->dataIndex, index);
    }
    // A row scrolled out of the window is clipped: the point above it finds nothing.
    EXPECT_TRUE(ui().RaycastAll(*eng, {360, kWindowTop + 10}).empty());

    // A short press and release: the row under the finger is the top hit on both frames,
    // the list has not moved, and both points are well within 0.3 world units.
    const Vec2 press = RowCentre(100);
    Down(press);
    EXPECT_EQ(ui().RaycastAll(*eng, press).front().gameObject->GetComponent<ListRowView>()->dataIndex, 100);
    Move(press + Vec2{0, 4});
    Up(press + Vec2{0, 4});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 5390);
    Camera& cam = *eng->MainCamera();
    const Vec3 a = cam.ScreenToWorldPoint({press.x, press.y, 0});
    const Vec3 b = cam.ScreenToWorldPoint({press.x, press.y + 4, 0});
    // The view is 10 world units high over 1280 pixels, so 4 pixels are about 0.03 units.
    EXPECT_LT(Vec3::Distance(a, b), 0.3f);
}

TEST_F(ListViewTest, ScrollingTheContentFromOutsideRelaysTheRows) {
    Build();
    // 1100 is 20 * 55, which puts row 20 at the top. The list is not told about the move and has
    // to pick it up in the frame that follows.
    Obj("Container").transform().SetAnchoredPosition({0, 1100});
    Frame();
    EXPECT_NE(list->RowAt(20), nullptr);
    EXPECT_EQ(list->RowAt(0), nullptr);
    ExpectRowsBound("content moved by a script");
}

TEST_F(ListViewTest, AGoneDataSourceOrTemplateIsHandled) {
    Build();
    // Lets the failed DequeueRow calls below log and return null, which is what is checked.
    eng->settings().strict = false;
    // The source field points to a destroyed component from here on and must not be used again in
    // this test.
    eng->Destroy(&Obj("Source"));
    list->Reload(0);
    EXPECT_TRUE(list->activeRows().empty()) << "a destroyed data source reads as none";
    EXPECT_EQ(list->DequeueRow("Templates/NoSuchRow"), nullptr);
    EXPECT_TRUE(log.Contains("Templates/NoSuchRow"));
    Write("Templates/Plain.json", R"({"name":"Plain"})");
    EXPECT_EQ(list->DequeueRow("Templates/Plain"), nullptr);
    EXPECT_TRUE(log.Contains("has no row view"));
}

TEST_F(ListViewTest, ASourceThatDiesWhileCountingIsAskedNothingMore) {
    Build();
    source->destroySelfOnCount = true;
    // Build has already filled the first window, so both counters are reset to count the questions
    // of the next reload alone.
    source->sizes = source->fills = 0;
    list->Reload(0);
    EXPECT_EQ(source->sizes, 0);
    EXPECT_EQ(source->fills, 0);
    EXPECT_TRUE(list->activeRows().empty());
}

}  // namespace
}  // namespace uitest
