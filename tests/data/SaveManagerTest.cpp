// Saved preferences: keys, absent values, composed keys, the int-array layout of the level orders,
// damaged values, delete-all and the game completion query.

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "DataTestSupport.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/tests/support/FileBytes.h"
#include "engine/tests/support/FileSizeLimit.h"

namespace {

using data_test::GameDataTest;
using Orders = std::vector<std::vector<int>>;

// The tests swap services_.prefs for a reopened store and go on calling saves(), so the manager
// has to reach the current store on each call and not hold on to the first one.
class SaveManagerTest : public GameDataTest {
protected:
    SaveManager& saves() { return SaveManager::Instance(); }
    // Gives seven lists of 317 indexes with no value used twice: day 0 holds 0 to 316, day 6 holds
    // 1902 to 2218. A day stored under another day's key or an element moved by one place
    // therefore shows up in a plain comparison.
    Orders Complete() {
        Orders orders(7);
        for (int d = 0; d < 7; ++d)
            for (int i = 0; i < 317; ++i) orders[d].push_back(d * 317 + i);
        return orders;
    }
};

// Everything a fresh store answers; also what it answers after delete-all.
void ExpectFreshAnswers(SaveManager& s) {
    EXPECT_EQ(s.LoadLang(), 0);
    EXPECT_EQ(s.GetLastAppVersion(), "");
    // Absent clues read as 10 and not as 0, so a player who has spent them all must have a real 0
    // in the store.
    EXPECT_EQ(s.LoadClues(), 10);
    EXPECT_EQ(s.LoadLastColor(), "");
    EXPECT_EQ(s.LoadDayProgression(1, 3), 0);
    // A list holding only 99 means that no words are saved for the level; DeleteProgressionWords
    // leads back to the same answer.
    EXPECT_EQ(s.LoadProgressionWords(1, 0, 12), std::vector<int>{99});
    // Seven empty lists, not an empty outer list, so a caller may index by day even before any
    // order is saved.
    EXPECT_EQ(s.LoadLevelOrder(), Orders(7));
    EXPECT_FALSE(s.HasRatedGame());
}

TEST_F(SaveManagerTest, FreshStoreAnswersTheAbsentValuesAndWritesNothing) {
    ExpectFreshAnswers(saves());
    // Answering with a default must not store it, or an absent key could no longer be told from a
    // saved one.
    EXPECT_EQ(stores_->writes, 0);
}

TEST_F(SaveManagerTest, FirstLaunchOnceThenNever) {
    locale_->Set(engine::LocaleInfo{"ru", "RU"});
    // With nothing saved the answer is 0, which is also the index that "de" maps to. The number
    // alone does not tell an absent language from a chosen one.
    EXPECT_EQ(saves().LoadLang(), 0);
    EXPECT_TRUE(saves().FirstLaunch());
    EXPECT_EQ(saves().LoadLang(), 7);
    locale_->Set(engine::LocaleInfo{"fr", "FR"});
    // The locale is now French, which would map to 3. The language staying at 7 shows that a later
    // launch does not look at the locale again.
    EXPECT_FALSE(saves().FirstLaunch());
    EXPECT_FALSE(saves().FirstLaunch());
    EXPECT_EQ(saves().LoadLang(), 7);
}

// On a disk with room for one more commit only, the flag never reaches the file without the
// language: the next start opens in the system language, not in language 0.
TEST_F(SaveManagerTest, FirstLaunchSavesTheFlagAndTheLanguageTogether) {
    locale_->Set(engine::LocaleInfo{"ru", "RU"});
    const std::filesystem::path journal = dir_ / "prefs.db-wal";
    // The limit below is computed from the size of this write-ahead log, so the file has to be
    // there before the launch is tried.
    ASSERT_TRUE(std::filesystem::exists(journal));
    const int transactions = stores_->transactions;
    {
        // One journal frame: a page and its header.
        engine_test::FileSizeLimit nearlyFull(std::filesystem::file_size(journal) + 4096 + 24 + 64);
        // The limit leaves 4096 + 24 + 64 = 4184 bytes beyond the present journal: one frame of
        // 4120 bytes fits, a second does not. If flag and language were committed one after the
        // other, only the first could land.
        EXPECT_TRUE(saves().FirstLaunch());
    }
    EXPECT_EQ(stores_->transactions - transactions, 1);
    EXPECT_EQ(stores_->writesOutsideTransaction, 0);
    // The old store is closed before the same folder is opened again, so the two values checked
    // below come from the files and not from a live object.
    services_.prefs.reset();
    services_.prefs = data_test::OpenTestStores(dir_.path());
    EXPECT_EQ(plain().GetInt("notFirstLaunch", 0), 1);
    EXPECT_EQ(saves().LoadLang(), 7);
}

// The key file taken away while Monday's levels 3 and 4 are played, then put back: the day
// progress stays at 5 and level 3's words stay finished.
TEST_F(SaveManagerTest, PuttingTheOriginalKeyBackKeepsWhatWasPlayedWithoutIt) {
    // Closes the current store before opening the folder anew, since assigning directly would have
    // two stores open on the same files for a moment. The key file is looked at afresh with each
    // reopening.
    auto reopen = [&] {
        services_.prefs.reset();
        engine::PrefsOptions options;
        options.dataDirectory = dir_.path();
        options.secureKeyNames = SaveManager::SecureKeyNames;
        services_.prefs = engine::SqlitePreferenceStores::Open(options);
    };
    reopen();
    saves().SaveDayProgression(1, 0, 3);
    saves().SaveProgressionWords(1, 0, 3, {50, 2, 0});
    saves().SaveClues(12);
    const std::filesystem::path key = dir_ / "prefs.key";
    // The key text is kept in memory before the file is removed; it is the only copy from which
    // the key can be put back.
    const std::string original = engine_test::ReadFile(key);
    std::filesystem::remove(key);
    reopen();
    // The 3 saved under the first key cannot be read without it and counts as absent, so the day
    // starts again from 0.
    EXPECT_EQ(saves().LoadDayProgression(1, 0), 0);
    // Levels 3 and 4 are each played to the end: words saved, words deleted, then the day progress
    // raised. The deletions matter as much as the values, because level 3 still has {50, 2, 0}
    // stored from the time of the first key.
    saves().SaveProgressionWords(1, 0, 3, {50, 50, 0});
    saves().DeleteProgressionWords(1, 0, 3);
    saves().SaveDayProgression(1, 0, 4);
    saves().SaveProgressionWords(1, 0, 4, {50, 1});
    saves().DeleteProgressionWords(1, 0, 4);
    saves().SaveDayProgression(1, 0, 5);
    // The store is closed before the key file is replaced, and only the reopening after it works
    // with the original key again.
    services_.prefs.reset();
    engine_test::WriteFile(key, original);
    std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    reopen();
    // The later 5 wins over the 3 written under the original key.
    EXPECT_EQ(saves().LoadDayProgression(1, 0), 5);
    // The old {50, 2, 0} must not come back to life: a deletion made without the key counts as
    // newer than the value it could not read.
    EXPECT_EQ(saves().LoadProgressionWords(1, 0, 3), std::vector<int>{99});
    EXPECT_EQ(saves().LoadProgressionWords(1, 0, 4), std::vector<int>{99});
    // Nothing touched the clues in between, so the original 12 is readable again; a loss would
    // show as the default 10.
    EXPECT_EQ(saves().LoadClues(), 12);
}

TEST_F(SaveManagerTest, SystemLanguageMapsByLanguageAlone) {
    struct Case {
        std::optional<engine::LocaleInfo> locale;
        int lang;
    };
    // The country never decides: "de" with AT gives 0 and "es" with MX gives 2. Three codes, nb,
    // no and nn, share 9, letter case does not matter ("PT" gives 6), and an unlisted language, an
    // empty one or no locale at all gives 1.
    const Case cases[] = {
        {engine::LocaleInfo{"de", "AT"}, 0}, {engine::LocaleInfo{"en", "GB"}, 1}, {engine::LocaleInfo{"es", "MX"}, 2},
        {engine::LocaleInfo{"fr", "CA"}, 3}, {engine::LocaleInfo{"it", "CH"}, 4}, {engine::LocaleInfo{"sv", "FI"}, 5},
        {engine::LocaleInfo{"pt", "PT"}, 6}, {engine::LocaleInfo{"ru", ""}, 7},   {engine::LocaleInfo{"nl", "BE"}, 8},
        {engine::LocaleInfo{"nb", "NO"}, 9}, {engine::LocaleInfo{"no", ""}, 9},   {engine::LocaleInfo{"nn", "NO"}, 9},
        {engine::LocaleInfo{"ja", "JP"}, 1}, {engine::LocaleInfo{"zh", "CN"}, 1}, {engine::LocaleInfo{"", ""}, 1},
        {engine::LocaleInfo{"PT", "br"}, 6}, {std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale->language + "_" + c.locale->country : std::string("no locale"));
        // Wipes the launch flag left by the case before; without this FirstLaunch would answer
        // false from the second case on.
        secure().DeleteAll();
        locale_->Set(c.locale);
        EXPECT_TRUE(saves().FirstLaunch());
        // A language whose table this build lacks starts in English.
        const int lang = LevelTables::Has(c.lang) ? c.lang : 1;
        EXPECT_EQ(saves().LoadLang(), lang);
        // Read straight from the store with -1 as the default, so a missing key cannot pass for
        // language 0.
        EXPECT_EQ(plain().GetInt("Lang", -1), lang);
    }
}

TEST_F(SaveManagerTest, AnyFlagOtherThanOneIsAFirstLaunch) {
    // Just the value 1 marks a launch as done. The saved language 4 is there to be overwritten:
    // ending at 8 shows that the first launch ran in full and replaced it.
    for (int flag : {2, -1, 0}) {
        SCOPED_TRACE(flag);
        plain().SetInt("notFirstLaunch", flag);
        plain().SetInt("Lang", 4);
        locale_->Set(engine::LocaleInfo{"nl", "NL"});
        EXPECT_TRUE(saves().FirstLaunch());
        EXPECT_EQ(plain().GetInt("notFirstLaunch", 0), 1);
        EXPECT_EQ(saves().LoadLang(), 8);
    }
}

TEST_F(SaveManagerTest, SavedLanguageOutsideTheTenReadsAsEnglishLoggedOnce) {
    struct Case {
        int saved;
        int read;
        bool logged;
    };
    // 0 and 9 are the two ends of the accepted range, 10 and -1 the first values beyond them.
    const Case cases[] = {{0, 0, false}, {9, 9, false}, {10, 1, true}, {-1, 1, true}, {1 << 30, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        saves().SaveLang(c.saved);
        log_.Clear();
        // Three loads of the same bad value give a single error line. The next bad value saved is
        // reported again, so the limit is not one line for the whole run.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(saves().LoadLang(), c.read);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), c.logged ? 1u : 0u);
        EXPECT_EQ(plain().GetInt("Lang", 0), c.saved);  // the saved value itself is left alone
    }
    plain().DeleteKey("Lang");
    // An absent language reads as 0, while one out of range reads as 1; the two cases must not be
    // merged.
    EXPECT_EQ(saves().LoadLang(), 0);
}

TEST_F(SaveManagerTest, ValuesRoundTripUnderTheirKeys) {
    // A stored 0 has to come back as 0 and not fall through to the default of 10.
    saves().SaveClues(0);
    EXPECT_EQ(saves().LoadClues(), 0);
    saves().SaveClues(57);
    EXPECT_EQ(saves().LoadClues(), 57);

    saves().SetCurrentAppVersion();
    EXPECT_EQ(saves().GetLastAppVersion(), "1.2.3");
    EXPECT_EQ(plain().GetString("AppVersion", ""), "1.2.3");

    // The colour is stored as the name of its enumerator, so renaming an enumerator would change
    // what existing saves mean.
    saves().SaveLastColor(GameParameters::colorsList::deepPurple);
    EXPECT_EQ(saves().LoadLastColor(), "deepPurple");
    EXPECT_EQ(secure().GetString("lastColor"), "deepPurple");
    saves().SaveLastColor(GameParameters::colorsList::lightGreen);
    EXPECT_EQ(saves().LoadLastColor(), "lightGreen");

    EXPECT_FALSE(saves().HasRatedGame());
    saves().RateGame();
    EXPECT_TRUE(saves().HasRatedGame());
    EXPECT_EQ(secure().GetInt("GameRated", 0), 1);
    // As with the launch flag, 1 is the sole value that counts; a 2 reads as not rated.
    secure().SetInt("GameRated", 2);
    EXPECT_FALSE(saves().HasRatedGame());

    // Encrypted keys stay out of the plain store.
    EXPECT_FALSE(plain().HasKey("Clues"));
    EXPECT_FALSE(plain().HasKey("lastColor"));
}

TEST_F(SaveManagerTest, ComposedKeysKeepLanguagesDaysAndLevelsApart) {
    // The key is the prefix followed by language, day and level with no separator: 1, 0 and 12
    // give CurrentWords1012. Level 1 of the same day gives CurrentWords101, the beginning of that
    // key, and still has to be a separate entry.
    saves().SaveProgressionWords(1, 0, 12, {50, 3, 0});
    EXPECT_EQ(saves().LoadProgressionWords(1, 0, 12), (std::vector<int>{50, 3, 0}));
    EXPECT_EQ(saves().LoadProgressionWords(1, 0, 1), std::vector<int>{99});
    EXPECT_EQ(saves().LoadProgressionWords(1, 1, 2), std::vector<int>{99});
    EXPECT_TRUE(secure().HasKey("CurrentWords1012"));
    EXPECT_FALSE(secure().HasKey("CurrentWords101"));
    saves().DeleteProgressionWords(1, 0, 12);
    EXPECT_EQ(saves().LoadProgressionWords(1, 0, 12), std::vector<int>{99});

    saves().SaveDayProgression(1, 3, 42);
    EXPECT_EQ(saves().LoadDayProgression(1, 3), 42);
    EXPECT_EQ(saves().LoadDayProgression(0, 3), 0);
    EXPECT_EQ(saves().LoadDayProgression(1, 4), 0);
    EXPECT_EQ(secure().GetInt("DayLevelUnlocked13", 0), 42);

    struct Key {
        std::string got;
        const char* expected;
    };
    const Key keys[] = {
        {SaveManager::DayProgressionKey(1, 3), "DayLevelUnlocked13"},
        {SaveManager::ProgressionWordsKey(3, 6, 316), "CurrentWords36316"},
        {SaveManager::ProgressionWordsKey(1, 0, 12), "CurrentWords1012"},
        {SaveManager::LevelOrderKey(3), "OrderDay3"},
    };
    for (const Key& k : keys) EXPECT_EQ(k.got, k.expected);
    // Indexes of two digits would make keys that read two ways.
    EXPECT_THROW(SaveManager::DayProgressionKey(10, 3), std::out_of_range);
    // Days run from 0 to 6, so 7 is refused even though it is one digit. As an example of a key
    // with two readings, language 10, day 3, level 1 would end in 1031, just like language 1, day
    // 0, level 31.
    EXPECT_THROW(SaveManager::DayProgressionKey(1, 7), std::out_of_range);
    EXPECT_THROW(SaveManager::ProgressionWordsKey(1, -1, 0), std::out_of_range);
    EXPECT_THROW(SaveManager::ProgressionWordsKey(1, 0, -4), std::out_of_range);
}

TEST_F(SaveManagerTest, DeleteAllBringsBackTheFreshAnswers) {
    ASSERT_TRUE(saves().FirstLaunch());
    saves().SaveLang(3);
    saves().SetCurrentAppVersion();
    saves().SaveClues(3);
    saves().SaveLastColor(GameParameters::colorsList::amber);
    saves().SaveDayProgression(3, 2, 9);
    saves().SaveProgressionWords(1, 0, 12, {50, 1});
    saves().SaveLevelOrder(Complete());
    saves().RateGame();
    // The call is made on the secure store, yet the plain entries must go too: the fresh answers
    // checked next include the language and the level orders, which live in the plain store.
    secure().DeleteAll();
    ExpectFreshAnswers(saves());
    EXPECT_TRUE(saves().FirstLaunch());
}

// The level orders in the plain store's int-array layout.
TEST_F(SaveManagerTest, LevelOrdersUseThePlainArrayLayout) {
    // The length is stored under "SavedArray:Int:L:" plus the name, each element under
    // "SavedArray:Int:" plus the name and its position. So orders[3][1] = 7 lies in OrderDay31,
    // and a day without levels has just a length of 0.
    Orders orders(7);
    orders[3] = {5, 7, 9};
    orders[6] = {1};
    saves().SaveLevelOrder(orders);
    struct Entry {
        const char* key;
        int value;
    };
    const Entry entries[] = {
        {"SavedArray:Int:L:OrderDay3", 3}, {"SavedArray:Int:OrderDay30", 5}, {"SavedArray:Int:OrderDay31", 7},
        {"SavedArray:Int:OrderDay32", 9},  {"SavedArray:Int:L:OrderDay0", 0}, {"SavedArray:Int:L:OrderDay6", 1},
        {"SavedArray:Int:OrderDay60", 1},
    };
    // The default of -1 keeps an absent entry apart from the length 0 stored for day 0.
    for (const Entry& e : entries) EXPECT_EQ(plain().GetInt(e.key, -1), e.value) << e.key;
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:OrderDay00"));
    EXPECT_EQ(saves().LoadLevelOrder(), orders);

    // A shorter array over a longer one leaves the old elements in the store, unread.
    orders[3] = {4};
    // The length drops from 3 to 1, and it alone decides how many elements are read, so the 7 and
    // 9 beyond it do no harm.
    saves().SaveLevelOrder(orders);
    EXPECT_EQ(saves().LoadLevelOrder()[3], std::vector<int>{4});
    EXPECT_EQ(plain().GetInt("SavedArray:Int:OrderDay31", -1), 7);
    EXPECT_EQ(plain().GetInt("SavedArray:Int:OrderDay32", -1), 9);

    // A longer one over it reads back in full.
    orders[3] = {8, 6, 4, 2, 0};
    // Positions 1 and 2 still hold the old 7 and 9 and have to be overwritten, not taken as
    // already saved.
    saves().SaveLevelOrder(orders);
    EXPECT_EQ(saves().LoadLevelOrder()[3], orders[3]);

    // Lists beyond the seventh are ignored; fewer than seven are refused before anything is written.
    Orders eight = Complete();
    eight.push_back({1, 2, 3});
    saves().SaveLevelOrder(eight);
    EXPECT_FALSE(plain().HasKey("SavedArray:Int:L:OrderDay7"));
    // Counted after the eight lists were saved, so that any write made by the refused call below
    // would show.
    const int writes = stores_->writes;
    EXPECT_THROW(saves().SaveLevelOrder(Orders(6)), std::invalid_argument);
    EXPECT_EQ(stores_->writes, writes);
}

TEST_F(SaveManagerTest, SevenOrdersAreWrittenInOneTransaction) {
    const int transactions = stores_->transactions;
    // Seven lengths and 7 * 317 = 2219 elements make 2226 values. In one transaction they reach
    // the file together or not at all, so no start can find some days in a new order and others in
    // an old one.
    saves().SaveLevelOrder(Complete());
    EXPECT_EQ(stores_->transactions - transactions, 1);
    EXPECT_EQ(stores_->writesOutsideTransaction, 0);
    EXPECT_EQ(saves().LoadLevelOrder(), Complete());
}

// A store reopened after the run sees the seven orders whole.
TEST_F(SaveManagerTest, SavedOrdersSurviveReopeningTheStore) {
    saves().SaveLevelOrder(Complete());
    services_.prefs.reset();
    services_.prefs = data_test::OpenTestStores(dir_.path());
    EXPECT_EQ(saves().LoadLevelOrder(), Complete());
}

TEST_F(SaveManagerTest, DamagedArrayEntriesReadSafely) {
    struct Case {
        const char* what;
        int length;
        std::vector<std::pair<int, int>> elements;  // position, value
        std::vector<int> read;
        bool logged;
    };
    // The length is checked before anything is read: negative or absurd ones give an empty list
    // and a log line. A length of 0 is valid, so the leftover 5 is ignored silently, and a gap
    // inside a valid length becomes 0 without a log line.
    const Case cases[] = {
        {"absent element reads 0", 3, {{0, 5}, {2, 9}}, {5, 0, 9}, false},
        {"zero length", 0, {{0, 5}}, {}, false},
        {"negative length", -3, {{0, 5}}, {}, true},
        {"absurd length", 1 << 30, {{0, 5}}, {}, true},
        {"most negative length", std::numeric_limits<int>::min(), {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the elements of the previous case, which would otherwise fill the gaps of this
        // one.
        secure().DeleteAll();
        plain().SetInt("SavedArray:Int:L:OrderDay4", c.length);
        for (auto [i, v] : c.elements) plain().SetInt("SavedArray:Int:OrderDay4" + std::to_string(i), v);
        log_.Clear();
        const Orders orders = saves().LoadLevelOrder();
        // Stops the test here if the outer list is short, since orders[4] would then be read out
        // of bounds.
        ASSERT_EQ(orders.size(), 7u);
        EXPECT_EQ(orders[4], c.read);
        EXPECT_EQ(log_.Lines().size() > 0, c.logged);
        if (c.logged) {
            EXPECT_TRUE(log_.Contains("OrderDay4"));
        }
    }
}

class GameFinishedTest : public SaveManagerTest {
protected:
    // The orders are saved first because GetLevelsDB loads them for the run. The finished query
    // then compares the loaded counts with the saved progress of currentLang.
    void Load(const Orders& orders, int lang) {
        saves().SaveLevelOrder(orders);
        TheTransporter& t = TheTransporter::Instance();
        t.currentLang = lang;
        t.GetLevelsDB();
    }
};

TEST_F(GameFinishedTest, EveryDayCompleteInTheCurrentLanguage) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::array<int, 7>>> progress;  // language, the seven days
        int current;
        bool finished;
    };
    const std::array<int, 7> all = {317, 317, 317, 317, 317, 317, 317};
    const std::array<int, 7> lastShort = {317, 317, 317, 317, 317, 317, 316};
    // Progress may exceed the 317 levels of a day, so the comparison has to be "at least" and not
    // "equal".
    const std::array<int, 7> beyond = {400, 317, 318, 317, 317, 317, 1 << 30};
    const Case cases[] = {
        {"fresh store", {}, 1, false},
        {"day 6 one short", {{1, lastShort}}, 1, false},
        {"all complete", {{1, all}}, 1, true},
        {"progress beyond the count", {{1, beyond}}, 1, true},
        {"complete in English only, playing French", {{1, all}}, 3, false},
        {"complete in French, others empty", {{3, all}}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the English progress of one case would remain in the next, and "others
        // empty" would not be true.
        secure().DeleteAll();
        for (const auto& [lang, days] : c.progress)
            for (int d = 0; d < 7; ++d) saves().SaveDayProgression(lang, d, days[d]);
        Load(Complete(), c.current);
        // Taken after Load, which writes the orders itself; from here on the query must only read.
        const int writes = stores_->writes;
        EXPECT_EQ(saves().IsGameFinished(), c.finished);
        EXPECT_EQ(stores_->writes, writes);
    }
}

// An empty loaded order gives a count of 0, which any progress would reach: not complete.
TEST_F(GameFinishedTest, ADayWithAnEmptyOrderIsNotComplete) {
    Orders orders = Complete();
    orders[2].clear();
    // Every day has full progress, so the emptied day 2 is the one thing that can make the answer
    // false.
    for (int d = 0; d < 7; ++d) saves().SaveDayProgression(1, d, 317);
    Load(orders, 1);
    EXPECT_FALSE(saves().IsGameFinished());
    Load(Orders(7), 1);
    EXPECT_FALSE(saves().IsGameFinished());
}

}  // namespace
