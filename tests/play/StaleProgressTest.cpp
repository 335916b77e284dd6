// A level whose words were all found but whose completion was never saved (the player left
// while the last word flew to its slots) comes next after the level being played: the panel's
// way to it completes it at once, as opening it does, instead of leaving the board with no
// tiles and touches shut.

#include "../week/WeekTestSupport.h"

namespace menu_test {
namespace {

struct StaleCase {
    const char* name;
    std::vector<int> fullyFound;  // levels of Monday with every word found and saved
    int reached;                  // the level the board waits on at the end
};

class StaleProgressTest : public WeekWorld, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleProgressTest, TheNextLevelFoundWholeIsCompletedOnTheWay) {
    const StaleCase c = GetParam();
    Installed();
    SetProgress(1, 0, 0);
    for (int level : c.fullyFound) {
        TheTransporter::Instance().GetLevelsDB();
        const auto words = TheTransporter::Instance().GetLevel(0, level).size();
        stores().Secure().SetIntArray(SaveManager::ProgressionWordsKey(1, 0, level), std::vector<int>(words, 50));
    }
    Launch();
    OpenDay(0);
    ASSERT_NE(Row(0), nullptr);
    driver().Tap(Row(0)->gameObject());
    ASSERT_TRUE(driver().StepUntil([&] { return Shown("game"); }, 200));
    for (int guard = 0; guard < 40; ++guard) {
        // Longer than a few panels in a row, one of them a surprise level's reward.
        ASSERT_TRUE(driver().StepUntil([&] { return Board() && Board()->IsWaitingForInput() && GateOpen(); }, 60 * 30))
            << "the board never waited again; phase " << static_cast<int>(Board()->phase()) << ", level " << Board()->level
            << ", " << eng().RunningTweenCount() << " animations, gate " << GateOpen();
        if (Board()->level == c.reached) break;
        SpellTarget();
    }
    EXPECT_EQ(Board()->level, c.reached);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleProgressTest,
                         ::testing::Values(StaleCase{"NextLevel", {1}, 2}, StaleCase{"TwoInARow", {1, 2}, 3},
                                           StaleCase{"NoneStale", {}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menu_test
