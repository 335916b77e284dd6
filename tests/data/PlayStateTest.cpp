// The play state: singleton look-up of the persistent managers, level data loading and the
// look-ups by day and level, the clue rewards, and checked access by saved entries.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"

namespace {

using data_test::GameDataTest;
using Orders = std::vector<std::vector<int>>;

// The row number is part of both words, so no two rows are equal: row 5 is "ab5", "ba5". Two words
// per row also satisfy the size check on real tables.
LevelTable TestTable() {
    LevelTable table(LevelsParameters::tableSize);
    for (int t = 0; t < LevelsParameters::tableSize; ++t) table[t] = {"ab" + std::to_string(t), "ba" + std::to_string(t)};
    return table;
}

// Two language indexes with a full table: real ones where registered, the test table elsewhere.
std::vector<int> LanguagesWithTables() {
    std::vector<int> langs;
    for (int lang = 0; lang < 10 && langs.size() < 2; ++lang) {
        // Nothing takes this registration back, so later code may find the test table under this
        // language. A registered table that is not full is passed over below.
        if (!LevelTables::Has(lang)) LevelTables::Register(lang, &TestTable);
        if (LevelTables::Get(lang).size() == static_cast<std::size_t>(LevelsParameters::tableSize)) langs.push_back(lang);
    }
    return langs;
}

// Compares addresses, so another persistent object with the same name does not count.
bool IsPersistent(engine::Engine& engine, const engine::GameObject& object) {
    for (const auto& root : engine.persistentRoots())
        if (root.get() == &object) return true;
    return false;
}

class PlayStateTest : public GameDataTest {
protected:
    TheTransporter& Loaded(int lang) {
        // The order matters: SetLevelOrder first stores complete orders, then currentLang selects
        // the table, and GetLevelsDB reads both into the play state.
        LevelsParameters::SetLevelOrder(lang);
        TheTransporter& t = TheTransporter::Instance();
        t.currentLang = lang;
        t.GetLevelsDB();
        return t;
    }
};

// SaveManager, TheTransporter and DebugMe: Init (keep across loads) only on an object the
// accessor made itself; ColorsManager inits whatever it finds, once.
template <class T>
void CheckAccessor(engine::Engine& engine, const char* name, bool initsFoundObject) {
    // Runs in two halves: first the accessor finds nothing and makes an object, then it meets one
    // placed by the test.
    SCOPED_TRACE(name);
    T& first = T::Instance();
    EXPECT_EQ(&T::Instance(), &first);
    EXPECT_EQ(first.gameObject().name(), name);
    EXPECT_TRUE(IsPersistent(engine, first.gameObject()));
    EXPECT_EQ(engine.FindObjectsOfType<T>().size(), 1u);

    engine.Destroy(&first.gameObject());
    // Stepping one frame lets the destroyed object go before the next one is placed; the accessor
    // must not return the old one.
    engine.StepSeconds(1.0 / 60);
    // The different name shows that the look-up goes by type and not by name.
    T& placed = engine.CreateObjectWith<T>(std::string("placed ") + name);
    EXPECT_EQ(&T::Instance(), &placed);
    EXPECT_EQ(IsPersistent(engine, placed.gameObject()), initsFoundObject);
    EXPECT_EQ(engine.FindObjectsOfType<T>().size(), 1u);
}

TEST_F(PlayStateTest, ManagersAreFoundOrCreatedOnce) {
    CheckAccessor<TheTransporter>(engine(), "TheTransporter", false);
    CheckAccessor<SaveManager>(engine(), "SaveManager", false);
    CheckAccessor<DebugMe>(engine(), "DebugMe", false);
    CheckAccessor<ColorsManager>(engine(), "ColorsManager", true);
}

TEST_F(PlayStateTest, NewPlayStateStartsEmpty) {
    TheTransporter& t = TheTransporter::Instance();
    EXPECT_EQ(t.currentLang, 0);
    EXPECT_EQ(t.currentDay, 0);
    EXPECT_EQ(t.currentLevel, 0);
    EXPECT_EQ(t.GetDayFullName(), "");
    EXPECT_FALSE(t.comeBackFromGame || t.firstLaunch || t.comeBackFromFinishedDay);
    EXPECT_EQ(t.LastRDString, "");
    EXPECT_TRUE(t.levelsOrder.empty());
    EXPECT_EQ(t.wordsDBstring, nullptr);
    // Without loaded orders even day 0 has no count. An exception tells this apart from a loaded
    // day that is empty, which gives 0.
    EXPECT_THROW(t.GetDayLevelsCount(0), std::out_of_range);
    EXPECT_THROW(t.GetCluesEarnedByDayAndLevel(0, 7), std::out_of_range);
}

TEST_F(PlayStateTest, DifficultyAndCountFollowTheDayProfile) {
    TheTransporter& t = Loaded(1);
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(t.GetDayLevelsCount(d), 317);
        for (int l = 0; l < 317; ++l) {
            EXPECT_EQ(t.GetLevelDifficulty(d, l), LevelsParameters::difficultyProfileDay[l]);
            // Remainder 7 describes the surprise levels 7, 18, ... 315.
            EXPECT_EQ(t.GetLevelDifficulty(d, l) > 49, l % 11 == 7) << "day " << d << " level " << l;
        }
    }
    t.SetDay(4);
    EXPECT_EQ(t.GetDayLevelsCount(), 317);
    // Shortening the loaded order changes the answer for day 4 alone, so the count comes from
    // levelsOrder and not from the profile. The call without an argument uses the day given to
    // SetDay.
    t.levelsOrder[4].resize(20);
    EXPECT_EQ(t.GetDayLevelsCount(), 20);
    EXPECT_EQ(t.GetDayLevelsCount(3), 317);
    EXPECT_THROW(t.GetDayLevelsCount(7), std::out_of_range);
}

TEST_F(PlayStateTest, ClueRewardsOfSurpriseLevels) {
    TheTransporter& t = Loaded(1);
    struct Case {
        int level;
        int clues;
    };
    // Level 95 is the surprise level k = (95 - 7) / 11 = 8 and earns 3 clues. Ordinary levels and
    // levels outside the day earn 0 and do not throw.
    const Case cases[] = {{7, 1}, {18, 2}, {95, 3}, {315, 3}, {0, 0}, {8, 0}, {316, 0}, {-1, 0}, {5000, 0}};
    for (int d = 0; d < 7; ++d)
        for (const Case& c : cases) EXPECT_EQ(t.GetCluesEarnedByDayAndLevel(d, c.level), c.clues) << d << "/" << c.level;
    EXPECT_EQ(t.surpriseCluesEarned, &LevelsParameters::surpriseCluesEarned);
    // The level is looked up in surpriseIndexes first, so with an empty list level 7 earns nothing
    // although its reward still exists.
    t.surpriseIndexes[2].clear();
    EXPECT_EQ(t.GetCluesEarnedByDayAndLevel(2, 7), 0);
}

TEST_F(PlayStateTest, WordSetsComeFromTheLanguageTableAtTheOrdersIndex) {
    const std::vector<int> langs = LanguagesWithTables();
    ASSERT_EQ(langs.size(), 2u);
    TheTransporter& t = Loaded(langs[0]);
    EXPECT_EQ(t.wordsDBstring, &LevelTables::Get(langs[0]));
    const std::pair<int, int> levels[] = {{0, 0}, {0, 7}, {3, 150}, {6, 316}};
    std::vector<int> before;
    for (auto [d, l] : levels) {
        const int index = t.levelsOrder[d][l];
        // Same address, same row: GetLevel returns the table's own entry at the index held by the
        // order, not a copy.
        EXPECT_EQ(&t.GetLevel(d, l), &LevelTables::Get(langs[0])[index]);
        EXPECT_GE(t.GetLevel(d, l).size(), 2u);
        before.push_back(t.GetLevelDifficulty(d, l));
    }
    // A language change keeps the orders and the difficulty, and swaps the words.
    const Orders orders = t.levelsOrder;
    // A new currentLang has no effect on the words until GetLevelsDB runs again.
    t.currentLang = langs[1];
    t.GetLevelsDB();
    EXPECT_EQ(t.levelsOrder, orders);
    std::size_t k = 0;
    for (auto [d, l] : levels) {
        EXPECT_EQ(&t.GetLevel(d, l), &LevelTables::Get(langs[1])[orders[d][l]]);
        EXPECT_EQ(t.GetLevelDifficulty(d, l), before[k++]);
    }
    t.SetLevel(12);
    EXPECT_EQ(t.GetLevel(), 12);
}

// A saved entry that is not a table index ends the callback with a logged error.
TEST_F(PlayStateTest, LookupsBySavedEntriesAreChecked) {
    const std::vector<int> langs = LanguagesWithTables();
    ASSERT_FALSE(langs.empty());
    TheTransporter& t = Loaded(langs[0]);
    Orders orders = t.levelsOrder;
    // 2219 is one past the last table index and -3 lies below the first. The bad entries are saved
    // and loaded again, so they take the same way as damaged saved data.
    orders[1][4] = 2219;
    orders[1][5] = -3;
    orders[2].clear();
    SaveManager::Instance().SaveLevelOrder(orders);
    t.GetLevelsDB();

    struct Case {
        int day;
        int level;
        const char* message;
    };
    const Case cases[] = {
        {1, 4, "holds 2219 at level 4"}, {1, 5, "holds -3 at level 5"}, {2, 0, "day 2 has no level 0"},
        {0, 317, "day 0 has no level 317"}, {0, -1, "day 0 has no level -1"}, {7, 0, "no loaded order for day 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log_.Clear();
        const std::size_t errors = engine().callbackErrors();
        // Guard catches the exception, logs it and raises callbackErrors. Two guarded calls per
        // case therefore add two.
        engine().Guard(&t, "GetLevel", [&] { t.GetLevel(c.day, c.level); });
        engine().Guard(&t, "GetLevelDifficulty", [&] { t.GetLevelDifficulty(c.day, c.level); });
        EXPECT_EQ(engine().callbackErrors() - errors, 2u);
        EXPECT_TRUE(log_.Contains(c.message));
    }
    // An emptied day is still a loaded day, so its count is 0. Level 3 sits next to the damaged
    // entries and must go on working.
    EXPECT_EQ(t.GetDayLevelsCount(2), 0);
    EXPECT_NO_THROW(t.GetLevel(1, 3));
}

TEST_F(PlayStateTest, LanguageWithoutATableStillAnswersCountsAndDifficulty) {
    TheTransporter& t = Loaded(12);
    // An unknown language yields a pointer to an empty table, not null. Counts and difficulty need
    // just the orders and the profile, so the word look-up alone throws.
    EXPECT_TRUE(t.wordsDBstring->empty());
    EXPECT_EQ(t.GetDayLevelsCount(0), 317);
    EXPECT_EQ(t.GetLevelDifficulty(0, 7), 52);
    EXPECT_THROW(t.GetLevel(0, 7), std::out_of_range);
}

TEST_F(PlayStateTest, DayTitleAndSavedLanguage) {
    TheTransporter& t = TheTransporter::Instance();
    struct Case {
        const char* day;
        const char* drink;
        const char* title;
    };
    // The blank between the parts is added even when one or both are empty.
    const Case cases[] = {{"Monday", "Espresso", "Monday Espresso"}, {"Monday", "", "Monday "}, {"", "", " "}};
    for (const Case& c : cases) {
        t.SetDayFullName(c.day, c.drink);
        EXPECT_EQ(t.GetDayFullName(), c.title);
    }
    SaveManager::Instance().SaveLang(7);
    t.SetLangFromSave();
    EXPECT_EQ(t.GetLang(), 7);
    // 31 is no language index, so the saved choice is replaced by language 1.
    SaveManager::Instance().SaveLang(31);
    t.SetLangFromSave();
    EXPECT_EQ(t.GetLang(), 1);
}

TEST_F(PlayStateTest, DeveloperMessagesReachTheDeveloperLogOrNowhere) {
    EXPECT_EQ(engine().FindObjectOfType<DebugMe>(), nullptr);
    DebugMe::Instance().LogMe("hello");
    EXPECT_TRUE(devLog_.Contains("hello"));
    ASSERT_NE(engine().Find("DebugMe"), nullptr);
    EXPECT_TRUE(IsPersistent(engine(), *engine().Find("DebugMe")));
    // The log pointer is read when a message is sent, so clearing it takes effect at once. The
    // message must then vanish and not turn up in the general log.
    services_.devLog = nullptr;
    EXPECT_NO_THROW(DebugMe::Instance().LogMe("discarded"));
    EXPECT_FALSE(devLog_.Contains("discarded"));
    EXPECT_FALSE(log_.Contains("discarded"));
}

}  // namespace
