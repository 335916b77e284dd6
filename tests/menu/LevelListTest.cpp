// The level list: first scroll position, rows solved / next / locked, titles, details and
// colours, the Russian plurals, the row scaling at the window's edges, and row reuse.

#include "MenuTestSupport.h"

#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Menu/Scroll/LevelCellViewAnimator.h"
#include "engine/core/Utf8.h"

namespace menu_test {
namespace {

// Opens day lists from saved progress and checks them at three depths: the controller's records,
// one per level; the list view's scroll position and end stop; and the few row views that show the
// records in sight. Progress p makes rows below p solved, row p the next and the rest locked.
// Opening a day loads its records and then places the scroll, so a test sets progress before
// OpenDay. Rows off screen have no view, which is why Row can return null.
class LevelListTest : public MenuWorld {};

TEST_F(LevelListTest, TheListOpensTwoRowsAboveTheNextLevelWithinItsEndStop) {
    Installed();
    struct Case {
        int progress;
        float scroll;
    };
    // Rows are 55 units high and the list opens at (progress - 2) * 55, never below 0: 3 gives 55
    // and 100 gives 5390. 310 gives 16940, still inside; 311 would give 16995 and is held at the
    // end stop, 16965. A finished day, 317, has no next level and opens at the top.
    const std::vector<Case> cases = {{0, 0},        {1, 0},        {2, 0},        {3, 55},       {100, 5390},
                                     {310, 16940},  {311, 16965},  {316, 16965},  {317, 0}};
    for (std::size_t i = 0; i < cases.size(); ++i) SetProgress(1, static_cast<int>(i % 7), 0);
    Launch();
    EXPECT_FLOAT_EQ(ListView().MaxScrollPosition(), 0);  // no rows yet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Written into the running game's own store, since a platform already exists; the next
        // OpenDay reads it without a relaunch.
        SetProgress(1, 0, c.progress);
        OpenDay(0);
        EXPECT_FLOAT_EQ(ListView().ScrollPosition(), c.scroll);
        // The stop does not depend on progress: 317 rows make 17435 units, and it lies 470 before
        // their end.
        EXPECT_FLOAT_EQ(ListView().MaxScrollPosition(), 16965);
        driver().Tap("prevDetect");
        Settle();
    }
}

TEST_F(LevelListTest, RowsBeforeTheProgressAreSolvedTheNextIsHighlightedTheRestLocked) {
    Installed();
    SetProgress(1, 0, 100);
    SetProgress(1, 1, 317);
    Launch();
    OpenDay(0);
    const engine::Color brown = ColorsManager::HexToColor("5D4037");
    const engine::Color white{1, 1, 1, 1};
    const auto& data = List()._data;
    ASSERT_EQ(data.size(), 317u);
    for (int i = 0; i < 317; ++i) {
        // Row 100 itself is open: 100 solved levels are the rows 0 to 99.
        EXPECT_EQ(data[i].levelLocked, i > 100) << i;
        EXPECT_EQ(data[i].currentLevel, i == 100) << i;
    }
    // What the row views show, around the next level.
    int shown = 0;
    // Only rows in sight have views, so this visits a few indices around 100 and not all 317.
    for (const auto& [index, ref] : ListView().activeRows()) {
        auto* row = dynamic_cast<LevelCellView*>(ref.get());
        ASSERT_NE(row, nullptr);
        ++shown;
        EXPECT_EQ(row->levelLockedImage->gameObject().activeSelf(), index > 100) << index;
        // This image is on for solved rows and the next one alike; only its colour tells them
        // apart, brown for solved and white for next.
        EXPECT_EQ(row->levelNextImage->gameObject().activeSelf(), index <= 100) << index;
        EXPECT_EQ(row->levelBackgroundHighlightImage->gameObject().activeSelf(), index == 100) << index;
        if (index <= 100) {
            EXPECT_TRUE(Near(row->levelNextImage->color, index == 100 ? white : brown)) << index;
        }
    }
    // Keeps the loop above from passing with too few rows to look at; the two rows after it make
    // sure both sides of the lock boundary were among them.
    EXPECT_GE(shown, 8);
    ASSERT_NE(Row(100), nullptr);
    ASSERT_NE(Row(101), nullptr);

    driver().Tap("prevDetect");
    Settle();
    OpenDay(1);
    EXPECT_NEAR(ListView().ScrollPosition(), 0, 0.01);
    for (const auto& row : List()._data) {
        // With progress 317, past the last index of 316, no row is locked and none is the next.
        EXPECT_FALSE(row.levelLocked);
        EXPECT_FALSE(row.currentLevel);
    }
    EXPECT_FALSE(Row(0)->levelBackgroundHighlightImage->gameObject().activeSelf());
    EXPECT_TRUE(Near(Row(0)->levelNextImage->color, brown));
}

TEST_F(LevelListTest, TitlesCountOrdinaryLevelsDetailsCountWordsAndLettersColoursFollowTheDay) {
    Installed();
    Launch();
    OpenDay(2);
    const auto& data = List()._data;
    TheTransporter& t = TheTransporter::Instance();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(data[i].levelName, "Level " + std::to_string(i + 1));
    EXPECT_EQ(data[7].levelName, "Surprise Level");
    // A surprise level takes no number, so the count goes on after it: index 7 is the surprise and
    // index 8 is Level 8. With 29 surprises, the last of the 317 rows is Level 288.
    EXPECT_EQ(data[8].levelName, "Level 8");
    EXPECT_EQ(data[316].levelName, "Level 288");
    int surprises = 0;
    for (int i = 0; i < 317; ++i) {
        const WordSet& words = t.GetLevel(2, i);
        // The letter count comes from the entry's first word, in code points and not bytes.
        EXPECT_EQ(data[i].levelDetail, std::to_string(words.size()) + " Words, " +
                                           std::to_string(engine::Utf8::CodePoints(words[0]).size()) + " Letters")
            << i;
        // A difficulty of 50 or more makes a surprise level. Surprises take pictures numbered in
        // list order, the others share the day's picture, and day 2 uses number 3.
        const bool surprise = t.GetLevelDifficulty(2, i) >= 50;
        if (surprise) ++surprises;
        EXPECT_EQ(data[i].levelImage->path,
                  surprise ? "Sprites/surprise" + std::to_string(surprises) : std::string("Sprites/day3"))
            << i;
    }
    EXPECT_EQ(surprises, 29);
    EXPECT_TRUE(Near(data[6].colorHex, ColorsManager::HexToColor("FBC02D")));
    EXPECT_TRUE(Near(data[7].colorHex, ColorsManager::HexToColor("B58613")));
    // The row views show their records.
    EXPECT_EQ(Text("levelName"), "Level 1");
    EXPECT_TRUE(Near(Row(6)->levelBackgroundImage->color, ColorsManager::HexToColor("FBC02D")));
    EXPECT_EQ(Row(7)->levelNameText->text, "Surprise Level");
    EXPECT_EQ(Row(7)->levelImage->sprite->path, "Sprites/surprise1");
}

TEST_F(LevelListTest, RussianDetailsUseTheirPluralForms) {
    const std::string russian = LocalizationManager::GetArrayLocalization(7).at(
        static_cast<std::size_t>(LocalizationManager::GetLabelToInt().at("wordsGenericText")));
    // The forms below are made from this pattern, so its exact wording is pinned first.
    ASSERT_EQ(russian, "{0} Слова, {1} Буквы");
    struct Case {
        int words, letters;
        const char* detail;
    };
    // From 5 upwards a count changes its noun's ending; below that the pattern's own form stays.
    // The two nouns are decided apart: 2 and 5 change only the second, 12 and 3 only the first.
    for (const Case& c : {Case{5, 6, "5 Слов, 6 Букв"}, Case{4, 4, "4 Слова, 4 Буквы"}, Case{2, 5, "2 Слова, 5 Букв"},
                          Case{12, 3, "12 Слов, 3 Буквы"}})
        EXPECT_EQ(LevelScrollerController::LevelDetail(russian, c.words, c.letters), c.detail);
    EXPECT_EQ(LevelScrollerController::LevelDetail("{0} Words, {1} Letters", 5, 6), "5 Words, 6 Letters");

    // The whole list in Russian, on the Russian table or its stand-in.
    StandInTables tables({7});
    // Comes after the table override, so that orders are drawn and the list is built with language
    // 7 having a table.
    Installed(7);
    Launch();
    OpenDay(0);
    TheTransporter& t = TheTransporter::Instance();
    for (int i = 0; i < 20; ++i) {
        const WordSet& words = t.GetLevel(0, i);
        const int n = static_cast<int>(words.size());
        const int letters = static_cast<int>(engine::Utf8::CodePoints(words[0]).size());
        EXPECT_EQ(List()._data[static_cast<std::size_t>(i)].levelDetail,
                  std::to_string(n) + (n >= 5 ? " Слов, " : " Слова, ") + std::to_string(letters) +
                      (letters >= 5 ? " Букв" : " Буквы"));
    }
    // The override is a local and ends with this body, ahead of TearDown, so the game that uses
    // its table has to be closed here.
    platform_.reset();  // before the table goes back
}

TEST_F(LevelListTest, RowsShrinkAcrossTheWindowEdges) {
    struct Case {
        float y, scale;
    };
    // Y is the row's centre, counted down from the window's top. The scale grows over half a row,
    // 27.5 units: at -13.75 it is 13.75 / 27.5 = 0.5. It falls the same way between -440 and
    // -467.5 and stays 0 beyond either edge.
    for (const Case& c : {Case{-13.75f, 0.5f}, Case{-27.5f, 1}, Case{-440, 1}, Case{0, 0}, Case{-467.5f, 0},
                          Case{-453.75f, 0.5f}, Case{30, 0}, Case{-600, 0}, Case{-200, 1}})
        EXPECT_FLOAT_EQ(LevelCellViewAnimator::ScaleAt(c.y), c.scale) << c.y;

    Installed();
    Launch();
    OpenDay(0);
    driver().StepFrames(1);
    // Row 0 at the top of the window sits at Y -27.5: full size; row 8 is cut by the bottom edge.
    EXPECT_FLOAT_EQ(Row(0)->gameObject().transform().localPosition.y, -27.5f);
    EXPECT_NEAR(Row(0)->gameObject().transform().localScale.x, 1, 1e-4);
    // Row n has its centre at -(27.5 + 55 n), so row 8 is at -467.5, exactly where the scale
    // reaches 0.
    const float y8 = Row(8)->gameObject().transform().localPosition.y;
    EXPECT_FLOAT_EQ(y8, -467.5f);
    EXPECT_FLOAT_EQ(Row(8)->gameObject().transform().localScale.x, 0);
    // Scrolling by 13.75 lifts row 0 from -27.5 to -13.75, half-way through its shrinking.
    ListView().SetScrollPosition(13.75f);
    driver().StepFrames(1);
    EXPECT_NEAR(Row(0)->gameObject().transform().localScale.x, 0.5f, 1e-4);
}

TEST_F(LevelListTest, DraggingTheWholeListKeepsADozenRowsEachShowingItsOwnRecord) {
    Installed();
    // A finished day opens at the top, so the drags start from scroll 0.
    SetProgress(1, 5, 317);
    Launch();
    OpenDay(5);
    const engine::Vec2 bottom = driver().ScreenPointOf("levelsList");
    const auto check = [&] {
        // 317 records pass through at most 12 row objects, so views are reused; the checks below
        // catch one that kept the text of its former record.
        EXPECT_LE(ListView().rowObjectCount(), 12u);
        for (const auto& [index, ref] : ListView().activeRows()) {
            auto* row = dynamic_cast<LevelCellView*>(ref.get());
            const LevelScrollerData& data = List()._data.at(static_cast<std::size_t>(index));
            EXPECT_EQ(row->GetIndex(), index);
            EXPECT_EQ(row->levelNameText->text, data.levelName) << index;
            EXPECT_EQ(row->levelDetailsText->text, data.levelDetail) << index;
        }
    };
    int guard = 0;
    // The guard allows 59 drags. If the list stops moving, the loop still ends and the check after
    // it fails instead of the test hanging.
    while (ListView().ScrollPosition() < ListView().MaxScrollPosition() && ++guard < 60) {
        driver().DragPoints({bottom.x, bottom.y - 300}, {bottom.x, bottom.y + 400}, 8);
        check();
    }
    EXPECT_FLOAT_EQ(ListView().ScrollPosition(), 16965);
    guard = 0;
    while (ListView().ScrollPosition() > 0 && ++guard < 60) {
        driver().DragPoints({bottom.x, bottom.y + 300}, {bottom.x, bottom.y - 400}, 8);
        check();
    }
    EXPECT_FLOAT_EQ(ListView().ScrollPosition(), 0);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// A controller made by Instance in a scene without one has no list: it says so and does nothing.
TEST_F(LevelListTest, AControllerWithoutAListSaysSoAndShowsNothing) {
    Installed();
    Launch("menu");
    eng().Destroy(&List().gameObject());
    driver().StepFrames(1);
    // Counted once the old controller is gone, so that only errors from the new one are measured.
    const std::size_t before = Errors();
    LevelScrollerController& made = LevelScrollerController::Instance();
    EXPECT_EQ(made.gameObject().name(), "LevelScrollerController");
    EXPECT_FALSE(made.myScroller.alive());
    made.LoadData(0);
    made.JumpToIndex();
    EXPECT_EQ(Errors(), before + 2) << ErrorLines();
    EXPECT_TRUE(made._data.empty());
    // A second call finds the controller made before: no new object and no further error.
    EXPECT_EQ(&LevelScrollerController::Instance(), &made);
    EXPECT_EQ(Errors(), before + 2);
}

}  // namespace
}  // namespace menu_test
