// The developer keys: nothing outside developer mode or without a keyboard; in developer mode
// E wipes every save, C gives 500 clues, L and O list the level data to the developer log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PreferenceStores.h"

namespace {

using engine::Key;

class DeveloperKeysTest : public ::testing::Test {
protected:
    // A played installation: orders drawn, English, 7 clues, some progress.
    void Start(bool developer, bool keyboard = true) {
        // The scene file has to be in the folder before StartScene asks for it by name.
        assets.Write("Scenes/dev.json", R"({"objects":[]})");
        engine::HeadlessOptions options = engine::HeadlessOptionsWithPrefs(assets.path().string());
        options.developer = developer;
        options.keyboardPresent = keyboard;
        platform = std::make_unique<engine::HeadlessPlatform>(std::move(options));
        platform->StartScene("dev");
        // The managers are used only once the platform stands, because the saves go to the stores
        // it owns.
        SaveManager& saves = SaveManager::Instance();
        saves.SaveLang(1);
        LevelsParameters::SetLevelOrder(1);
        saves.SaveClues(7);
        saves.SaveDayProgression(1, 2, 40);
        TheTransporter& t = TheTransporter::Instance();
        // Language and orders are read back from the saves, so both steps have to follow the lines
        // that write them.
        t.SetLangFromSave();
        t.GetLevelsDB();
        DebugMe::Instance().CallMeMaybe();
        platform->driver().StepFrames(1);
        // Drops whatever the set-up logged, so DevLines() later returns only what the keys caused.
        platform->devLog().Clear();
    }
    // All keys go down before the first frame, so they act within the same frame. The extra frame
    // after the release lets the game see the keys up before a test continues.
    void Hold(const std::vector<Key>& keys, int frames) {
        for (Key k : keys) platform->driver().HoldKey(k);
        platform->driver().StepFrames(frames);
        for (Key k : keys) platform->driver().ReleaseKey(k);
        platform->driver().StepFrames(1);
    }
    engine::PlainPrefs& Plain() { return platform->prefs()->Plain(); }
    std::vector<std::string> DevLines() {
        std::vector<std::string> out;
        for (const auto& line : platform->devLog().Lines()) out.push_back(line.text);
        return out;
    }
    void ExpectSavesAsPlayed() {
        SaveManager& saves = SaveManager::Instance();
        EXPECT_EQ(saves.LoadClues(), 7);
        EXPECT_EQ(saves.LoadLang(), 1);
        EXPECT_EQ(saves.LoadDayProgression(1, 2), 40);
        EXPECT_EQ(Plain().GetInt("notFirstLaunch", -1), -1);  // never written by this set-up
        const auto orders = saves.LoadLevelOrder();
        ASSERT_EQ(orders.size(), 7u);
        for (const auto& order : orders) EXPECT_EQ(order.size(), 317u);
    }

    // Declared before the platform and therefore destroyed after it, so the folder object outlives
    // the platform that works with its path.
    engine::TempFolder assets{"velmora-devkeys-"};
    std::unique_ptr<engine::HeadlessPlatform> platform;
};

TEST_F(DeveloperKeysTest, OutsideDeveloperModeOrWithoutAKeyboardNoKeyActs) {
    struct Case {
        const char* what;
        bool developer;
        bool keyboard;
    };
    for (const Case& c : {Case{"default run", false, true}, Case{"developer mode, no keyboard", true, false},
                          Case{"no keyboard", false, false}}) {
        SCOPED_TRACE(c.what);
        Start(c.developer, c.keyboard);
        Hold({Key::E, Key::C, Key::L, Key::O}, 10);
        ExpectSavesAsPlayed();
        EXPECT_TRUE(DevLines().empty());
        EXPECT_EQ(platform->log().Count(engine::LogLevel::Error), 0u);
        // Ends this platform before the next Start. The assignment there would otherwise build the
        // new one while the old one still exists.
        platform.reset();
    }
}

TEST_F(DeveloperKeysTest, EAndCTogetherLeaveOnlyTheGivenClues) {
    Start(true);
    Hold({Key::E, Key::C}, 3);
    SaveManager& saves = SaveManager::Instance();
    // Within a frame the wipe has to come before the gift of clues. In the other order the 500
    // would be wiped as well and the answer would be the default 10.
    EXPECT_EQ(saves.LoadClues(), 500);
    EXPECT_FALSE(Plain().HasKey("Lang"));
    EXPECT_FALSE(Plain().HasKey("SavedArray:Int:L:OrderDay0"));
    // One key from the secure store next to two from the plain one: the wipe has to clear both.
    EXPECT_FALSE(platform->prefs()->Secure().HasKey("DayLevelUnlocked12"));
    for (const auto& order : saves.LoadLevelOrder()) EXPECT_TRUE(order.empty());
    // The run keeps what it holds.
    EXPECT_EQ(TheTransporter::Instance().GetDayLevelsCount(0), 317);
}

TEST_F(DeveloperKeysTest, EAloneWipesEverySaveAndCHeldSavesFiveHundredOnEveryFrame) {
    Start(true);
    Hold({Key::E}, 1);
    EXPECT_EQ(SaveManager::Instance().LoadClues(), 10);  // absent: the default
    EXPECT_FALSE(Plain().HasKey("Lang"));

    platform->driver().HoldKey(Key::C);
    for (int frame = 0; frame < 5; ++frame) {
        // Putting 3 back before every frame proves that the 500 is written anew each time and not
        // left from the first frame.
        SaveManager::Instance().SaveClues(3);
        platform->driver().StepFrames(1);
        EXPECT_EQ(SaveManager::Instance().LoadClues(), 500) << "frame " << frame;
    }
    platform->driver().ReleaseKey(Key::C);
    platform->driver().StepFrames(1);
    // With C released, two further frames must leave the 3 alone.
    SaveManager::Instance().SaveClues(3);
    platform->driver().StepFrames(2);
    EXPECT_EQ(SaveManager::Instance().LoadClues(), 3);
}

TEST_F(DeveloperKeysTest, LAndOListTheLevelDataAndChangeNoSave) {
    Start(true);
    // Held for one frame only, since the expected text contains the listing exactly once.
    Hold({Key::L}, 1);
    const std::vector<std::string> levels = DevLines();
    TheTransporter& t = TheTransporter::Instance();
    std::vector<std::string> expected;
    // The listing covers the first six levels of each day, which makes 7 * 6 = 42 headings, each
    // followed by its words indented by three spaces.
    for (int day = 0; day < 7; ++day)
        for (int level = 0; level < 6; ++level) {
            expected.push_back("Day " + std::to_string(day) + ", Level " + std::to_string(level));
            for (const auto& word : t.GetLevel(day, level)) expected.push_back("   " + word);
        }
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(levels.front(), "Day 0, Level 0");

    // DevLines() returns everything since the last clearing, so the level listing has to go before
    // the orders are counted.
    platform->devLog().Clear();
    Hold({Key::O}, 1);
    const std::vector<std::string> orders = DevLines();
    ASSERT_EQ(orders.size(), 7u);
    const auto saved = SaveManager::Instance().LoadLevelOrder();
    for (int day = 0; day < 7; ++day) {
        std::string line;
        // Every index is followed by a comma and a space, the last one too, so a line ends in ",
        // ".
        for (int index : saved[static_cast<std::size_t>(day)]) line += std::to_string(index) + ", ";
        EXPECT_EQ(orders[static_cast<std::size_t>(day)], line);
    }
    ExpectSavesAsPlayed();
}

}  // namespace
