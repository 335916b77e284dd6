// The start-up through the game's first scene: its timeline, the first launch (language, day
// orders, today's day, version, the game screen with the how-to-play overlay), later launches
// and a version change.

#include "MenuTestSupport.h"

#include <set>

#include "Scripts/Logo/LogoTimer.h"

namespace menu_test {
namespace {

// Runs the game headlessly from its first scene and checks what a launch shows and what it leaves
// in the saves. Run records one Frame per step, and FirstFrame turns those records into the frame
// number at which a state is first reached, so the timeline can be checked to within a frame.
// Later launches in the same test see the data left by earlier ones, so the order of launches
// matters, as does setting the services before each one.
class StartUpTest : public MenuWorld {
protected:
    struct Frame {
        std::string scene;
        float overlay = 0;
        bool gate = false;
    };
    // Frame k holds what was shown after k + 1 frames from the first scene's load.
    std::vector<Frame> Run(int frames) {
        Platform();
        platform_->StartScene("start");
        std::vector<Frame> out;
        for (int k = 0; k < frames; ++k) {
            driver().StepFrames(1);
            Frame f;
            f.scene = eng().activeSceneName();
            // The overlay stays 0 when the object is not found, so a missing overlay reads the
            // same as a clear one.
            if (driver().Find("ImageScenesChanges")) f.overlay = driver().ColorOf("ImageScenesChanges").a;
            f.gate = GateOpen();
            out.push_back(f);
        }
        return out;
    }
    // Gives a frame number counted from 1, or -1 when no frame matches. The record of frame n is
    // therefore frames[n - 1].
    static int FirstFrame(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& is) {
        for (std::size_t k = 0; k < frames.size(); ++k)
            if (is(frames[k])) return static_cast<int>(k) + 1;
        return -1;
    }
    // One set spans all seven days, so an entry repeated on another day fails as well: 7 * 317 =
    // 2219 distinct entries. Each entry must also have the word difficulty that the day's profile
    // asks for at its position.
    void ExpectCompleteOrders() {
        const auto orders = SaveManager::Instance().LoadLevelOrder();
        const auto profile = LevelsParameters::initialDifficultyProfileWords();
        std::set<int> seen;
        // A failed ASSERT leaves only this helper and the calling test goes on, but the indexing
        // below is never reached with a wrong size.
        ASSERT_EQ(orders.size(), 7u);
        for (int d = 0; d < 7; ++d) {
            ASSERT_EQ(orders[d].size(), 317u) << d;
            for (int i = 0; i < 317; ++i) {
                const int entry = orders[d][i];
                EXPECT_TRUE(seen.insert(entry).second) << "entry " << entry << " twice";
                EXPECT_EQ(profile.at(entry), LevelsParameters::difficultyProfileDay.at(i)) << d << "/" << i;
            }
        }
        EXPECT_EQ(seen.size(), 2219u);
    }
};

TEST_F(StartUpTest, AFirstLaunchOpensTodaysFirstLevelInTheSystemLanguage) {
    StandInTables tables({5});
    services.locale = engine::LocaleInfo{"sv", "SE"};
    services.date = engine::LocalDate{2024, 1, 7, 0};  // a Sunday
    services.version = "1.0";
    const std::vector<Frame> frames = Run(60);
    const int logo = FirstFrame(frames, [](const Frame& f) { return f.scene == "logo"; });
    const int game = FirstFrame(frames, [](const Frame& f) { return f.scene == "game"; });
    const int open = FirstFrame(frames, [](const Frame& f) { return f.scene == "game" && f.gate && f.overlay == 0; });
    EXPECT_NEAR(logo, 7, 1);
    EXPECT_EQ(frames.at(logo - 1).overlay, 0.0f);  // clear at once
    EXPECT_NEAR(game, 26, 1);
    // Index game - 2 is the frame just before the first one in "game": with game at 26 it reads
    // frames[24], the 25th frame.
    EXPECT_GT(frames.at(game - 2).overlay, 0.9f);  // black as "game" loads
    EXPECT_NEAR(open, 44, 1);
    // With logo at 7 and open at 44, k runs from 7 to 42, which is frames 8 to 43: the gate must
    // stay shut until the frame before the opening.
    for (int k = logo; k < open - 1; ++k) EXPECT_FALSE(frames[k].gate) << "frame " << k + 1;

    engine::PlainPrefs& plain = stores().Plain();
    EXPECT_EQ(plain.GetInt("notFirstLaunch", 0), 1);
    EXPECT_EQ(plain.GetInt("Lang", -1), 5);
    EXPECT_EQ(plain.GetString("AppVersion", ""), "1.0");
    ExpectCompleteOrders();
    TheTransporter& t = TheTransporter::Instance();
    EXPECT_EQ(t.currentDay, 6);
    EXPECT_EQ(t.currentLevel, 0);
    EXPECT_EQ(t.currentLang, 5);
    EXPECT_TRUE(t.firstLaunch);
    EXPECT_EQ(Text("gameTitle"), "Söndag Te");
    EXPECT_EQ(Text("gameTitle2"), "Nivå 1/288");
    EXPECT_EQ(driver().SpriteOf("gameTitleIcon"), "Sprites/day7");
    EXPECT_NE(driver().Find("howtoplaybg"), nullptr);
    EXPECT_NE(driver().Find("DebugMe"), nullptr);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
    // The platform is a fixture member and would outlive the local tables, so it is ended here
    // first.
    platform_.reset();
}

TEST_F(StartUpTest, TodayGivesTheDayOfTheFirstLaunch) {
    struct Case {
        engine::LocalDate date;
        int day;
        const char* title;
    };
    for (const Case& c : {Case{{2024, 1, 1, 1}, 0, "Monday Espresso"}, Case{{2024, 1, 3, 3}, 2, "Wednesday Mocha"},
                          Case{{2024, 1, 6, 6}, 5, "Saturday Latte"}}) {
        SCOPED_TRACE(c.title);
        // Without new data the second and third dates would no longer be first launches.
        FreshData();
        services.date = c.date;
        Launch("game");
        EXPECT_EQ(TheTransporter::Instance().currentDay, c.day);
        EXPECT_EQ(TheTransporter::Instance().currentLevelFullName, c.title);
        EXPECT_EQ(Text("gameTitle"), c.title);
    }
    // Weekdays count from Sunday as 0 while the game's days count from Monday as 0, so Sunday
    // wraps round to 6.
    EXPECT_EQ(LogoTimer::DayIndexOfWeekday(0), 6);
    EXPECT_EQ(LogoTimer::DayIndexOfWeekday(1), 0);
}

TEST_F(StartUpTest, ALaterLaunchOpensTheDaysScreenAndRewritesNothing) {
    services.version = "1.0";
    Launch("game");
    const auto orders = SaveManager::Instance().LoadLevelOrder();
    platform_.reset();

    Launch("menu");
    EXPECT_FALSE(Menu().inLevels);
    EXPECT_EQ(X("main"), 0.0f);
    EXPECT_FALSE(TheTransporter::Instance().firstLaunch);
    EXPECT_EQ(SaveManager::Instance().LoadLevelOrder(), orders);
    EXPECT_EQ(stores().Plain().GetString("AppVersion", ""), "1.0");
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

TEST_F(StartUpTest, AVersionChangeCompletesShortOrdersOnceAndSavesTheNewVersion) {
    services.version = "1.0";
    Launch("game");
    platform_.reset();
    // The reference orders are read while the version is still 1.0, before either pass changes it.
    auto before = [&] {
        Platform();
        platform_->StartScene("menu");
        return SaveManager::Instance().LoadLevelOrder();
    }();
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a day cut to 151" : "complete orders");
        if (cut) {
            ensureStores();
            CutOrder(4, 151);
            // The first pass left 1.1 saved. Putting 1.0 back makes the second pass a version
            // change again.
            stores().Plain().SetString("AppVersion", "1.0");
        }
        services.version = "1.1";
        Launch("menu");
        EXPECT_EQ(stores().Plain().GetString("AppVersion", ""), "1.1");
        const auto after = SaveManager::Instance().LoadLevelOrder();
        for (int d = 0; d < 7; ++d) {
            ASSERT_EQ(after[d].size(), 317u);
            // Only the cut day may differ, and only after its first 151 entries; the 166 added
            // ones are checked by ExpectCompleteOrders.
            const std::size_t kept = cut && d == 4 ? 151 : 317;
            EXPECT_TRUE(std::equal(after[d].begin(), after[d].begin() + static_cast<long>(kept), before[d].begin())) << d;
        }
        ExpectCompleteOrders();
        EXPECT_EQ(TheTransporter::Instance().GetDayLevelsCount(4), 317);
        // The cut pass is compared with what the complete pass left.
        before = after;
        platform_.reset();
    }
}

}  // namespace
}  // namespace menu_test
