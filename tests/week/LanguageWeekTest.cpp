// A week in each language, from the first launch in that system language to the popup that
// ends the game: every level of the seven days spelled on its tiles, a clue now and then, no
// error logged, no callback failed, every word accepted, and resident memory flat from the end
// of the first day to the end of the last. The sanitizer build plays the last levels of each
// day only, from a saved installation.

#include "WeekTestSupport.h"

#include <iostream>

namespace menu_test {
namespace {

struct Language {
    const char* code;
    int index;
};

#ifdef __SANITIZE_ADDRESS__
constexpr bool kShortWeek = true;
#else
constexpr bool kShortWeek = false;
#endif

class LanguageWeekTest : public WeekWorld, public ::testing::WithParamInterface<Language> {};

TEST_P(LanguageWeekTest, EveryLevelOfTheWeekIsPlayedToTheEndOfTheGame) {
    const Language lang = GetParam();
    if (!LevelTables::Has(lang.index))
        GTEST_SKIP() << "no level table for \"" << lang.code << "\" (data/levels/" << lang.code << ".txt) in this build";
    clueEvery = 37;
    const auto started = std::chrono::steady_clock::now();
    if (kShortWeek) {
        Installed(lang.index);
        for (int day = 0; day < 7; ++day) SetProgress(lang.index, day, 313);
        Launch();
    } else {
        services.locale = engine::LocaleInfo{lang.code, ""};
        Launch("game");
        ASSERT_EQ(SaveManager::Instance().LoadLang(), lang.index);
        ASSERT_NO_FATAL_FAILURE(CloseHowToPlay());
        driver().Tap("prevDetect");
        Settle();
    }

    long firstDayKb = 0;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(std::string(lang.code) + " day " + std::to_string(day));
        if (day == 1) firstDayKb = ResidentKb();
        ASSERT_FALSE(Menu().inLevels);
        ASSERT_NO_FATAL_FAILURE(OpenNextLevelOf(day));
        PlayDay(day);
        if (HasFailure()) return;
        ASSERT_NO_FATAL_FAILURE(BackOnTheDaysScreenAfter(day));
    }
    const long growthKb = ResidentKb() - firstDayKb;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    driver().StepFrames(60);
    EXPECT_EQ(PopupManager::Instance().activePanelID, 5);
    EXPECT_TRUE(SaveManager::Instance().IsGameFinished());
    EXPECT_EQ(played.levels, kShortWeek ? 7 * 4 : 7 * 317);
    EXPECT_GT(played.clues, 0);
    EXPECT_EQ(played.rejected, 0);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
    EXPECT_EQ(eng().callbackErrors(), 0u);
    if (!kShortWeek) {
        EXPECT_LT(growthKb, 4 * 1024);
    }

    std::cout << "week " << lang.code << ": " << played.levels << " levels, " << played.words << " words, "
              << played.clues << " clues, " << seconds * 1000.0 / std::max(played.levels, 1) << " ms a level, peak "
              << PeakResidentKb() / 1024 << " MB resident, grew " << growthKb << " kB after day 1" << std::endl;
    RecordProperty("msPerLevel", std::to_string(seconds * 1000.0 / std::max(played.levels, 1)));
    RecordProperty("peakKb", std::to_string(PeakResidentKb()));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWeekTest,
                         ::testing::Values(Language{"de", 0}, Language{"en", 1}, Language{"es", 2}, Language{"fr", 3},
                                           Language{"it", 4}, Language{"sv", 5}, Language{"pt", 6}, Language{"ru", 7},
                                           Language{"nl", 8}, Language{"no", 9}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace menu_test
