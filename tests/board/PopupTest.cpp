// The popup window on the game screen: showing and hiding by every way in, the frames, the
// language panel, the link buttons and the rate-with-reward gift.

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Parameters/GameSettings.h"
#include "engine/core/Input.h"

namespace {

using board_test::BoardWorld;
using engine::Color;

// Plays the popup through a simulated game screen: a test opens a board, taps objects by name or
// presses the back key, steps time forward and reads the result back. Four things are watched
// together: whether the popup is shown, which panel is active, whether the input gate is open, and
// how the window and its dimmer are drawn. The gate closes as soon as an animation starts and
// opens when it ends, so a test has to step time before its next tap can count. Checks placed just
// before and just after an expected moment pin down the timings.
class PopupTest : public BoardWorld {
protected:
    // A failed ASSERT inside this helper returns from the helper alone; the calling test carries
    // on.
    void OpenWaiting(int lang = 1) {
        PrepareOrders(lang);
        Open(lang, 0, 0);
        At(1.1);
        ASSERT_TRUE(board().IsWaitingForInput());
    }
    // Its y runs from -620 when hidden to 0 when fully shown.
    engine::Vec2 Window() const { return driver().Require("PanelPopup").transform().anchoredPosition(); }
    float Dim() const { return driver().ColorOf("PopupBackground").a; }
    // Level 67 solved: the rate-for-hints popup shows, and its fade has ended.
    void OpenRateBis() {
        // The qualified name matters: this method hides the base one, and an unqualified call
        // would recurse without end.
        ASSERT_NO_FATAL_FAILURE(BoardWorld::OpenRateBis());
        At(3.9);
        ASSERT_TRUE(GateOpen());
    }
};

TEST_F(PopupTest, SettingsSlidesInAndEveryWayOutHidesIt) {
    enum class Way { Dimmer, CloseButton, BackKey };
    // Each pass ends with the menu asked for, so the next one needs a fresh start for its own
    // MenuAsked check to mean anything.
    for (Way way : {Way::Dimmer, Way::CloseButton, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        Start();
        OpenWaiting();
        driver().Tap("settings");
        EXPECT_TRUE(Popup().isShown());
        EXPECT_FALSE(GateOpen());
        EXPECT_EQ(Popup().GetActivePanelID(), 0);
        EXPECT_EQ(ClueCanvasOrder(), 50);
        EXPECT_EQ(driver().SpriteOf("PanelPopup"), "Sprites/panelpopup");
        EXPECT_EQ(driver().SpriteOf("panelPopupClose"), "Sprites/popupClose");
        const auto close = driver().Require("panelPopupCloseDetect").transform().localPosition;
        EXPECT_FLOAT_EQ(close.x, 110);
        EXPECT_FLOAT_EQ(close.y, 175);
        // Still below its final 0.9 right after the tap, which shows that the dimmer fades in and
        // does not jump.
        EXPECT_LT(Dim(), 0.9f);
        Seconds(0.5);
        EXPECT_NEAR(Dim(), 0.9f, 1e-3f);
        EXPECT_NEAR(Window().y, 0, 1e-3f);
        EXPECT_TRUE(GateOpen());
        EXPECT_TRUE(driver().Find("buttonRestore") != nullptr);

        if (way == Way::Dimmer) DimmerTap();
        if (way == Way::CloseButton) driver().Tap("panelPopupCloseDetect");
        if (way == Way::BackKey) driver().PressKey(engine::Key::Escape);
        EXPECT_FALSE(Popup().isShown());
        EXPECT_EQ(Popup().GetActivePanelID(), -1);
        EXPECT_EQ(ClueCanvasOrder(), 50);
        EXPECT_FALSE(GateOpen());
        // The back key that closes the popup must not also leave the game screen.
        EXPECT_FALSE(MenuAsked());
        // 0.45 s is still inside the closing animation and 0.45 + 0.1 = 0.55 s is past it, so the
        // gate must open around the half second.
        Seconds(0.45);
        EXPECT_FALSE(GateOpen());
        Seconds(0.1);
        EXPECT_TRUE(GateOpen());
        EXPECT_NEAR(Window().y, -620, 1e-3f);
        EXPECT_NEAR(Dim(), 0, 1e-3f);
        // With no popup, the back key leaves the game screen.
        driver().PressKey(engine::Key::Escape);
        EXPECT_TRUE(MenuAsked());
    }
}

TEST_F(PopupTest, LanguagePanelListPositionAndHighlight) {
    // Pairs of language and expected list offset; 5 and 6 sit on either side of the step from 0 to
    // 120.
    const std::pair<int, float> cases[] = {{1, 0}, {5, 0}, {6, 120}, {0, 0}, {9, 120}};
    for (auto [lang, y] : cases) {
        SCOPED_TRACE(lang);
        Start();
        OpenWaiting(lang <= 1 ? lang : 1);
        // Played in that language (the board's own table aside), as a language change leaves it.
        TheTransporter::Instance().currentLang = lang;
        Popup().SetLanguage(lang);
        driver().Tap("settings");
        Seconds(0.5);
        driver().Tap("buttonLang");
        EXPECT_EQ(Popup().GetActivePanelID(), 1);
        EXPECT_TRUE(Popup().isShown());
        EXPECT_EQ(driver().SpriteOf("PanelPopup"), "Sprites/panelpopup");
        EXPECT_EQ(eng().callbackErrors(), 0u);
        EXPECT_FLOAT_EQ(driver().Require("Content").transform().anchoredPosition().y, y);
        int highlighted = 0;
        for (int n = 1; n <= 10; ++n) {
            // Row names have two digits and count from 1, languages from 0: language 0 is
            // buttonLang01 and language 9 is buttonLang10.
            const std::string row = (n < 10 ? "buttonLang0" : "buttonLang") + std::to_string(n);
            const Color c = driver().ColorOf(row);
            // Rows that are not highlighted are fully transparent, so any alpha above zero marks
            // the current language.
            if (c.a > 0) {
                ++highlighted;
                EXPECT_EQ(n - 1, lang);
                ExpectColor(c, GameParameters::bgHighlight);
            }
        }
        EXPECT_EQ(highlighted, 1);
        EXPECT_EQ(driver().Text("textLang01"), "Deutsch");
    }
}

TEST_F(PopupTest, LinkButtonsCallTheirActions) {
    OpenWaiting();
    driver().Tap("settings");
    Seconds(0.5);
    driver().Tap("buttonRate");
    EXPECT_TRUE(Popup().isShown());
    EXPECT_EQ(Events("Rate"), 1);
    driver().Tap("buttonContact");
    EXPECT_EQ(Events("Contact Event"), 1);
    driver().Tap("buttonRestore");
    const auto& opened = platform().urls().opened();
    // Fatal on purpose, since the indexing below needs three entries, in the order of the taps.
    ASSERT_EQ(opened.size(), 3u);
    // rfind with position 0 can match at the start alone, so a result of 0 means "begins with".
    EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u);
    EXPECT_EQ(opened[1].rfind("mailto:", 0), 0u);
    EXPECT_EQ(opened[2], GameSettings::Current().privacyPolicyUrl);
    EXPECT_TRUE(Popup().isShown());
}

TEST_F(PopupTest, RateGreenRatesAndHides) {
    PrepareOrders();
    FullyFound(1, 0, 23);
    Open(1, 0, 23);
    At(3.9);
    ASSERT_EQ(Popup().GetActivePanelID(), 3);
    driver().Tap("buttonRateGreen");
    EXPECT_FALSE(Popup().isShown());
    EXPECT_EQ(Events("Rate"), 1);
    EXPECT_EQ(secure().GetInt("GameRated", 0), 1);
}

TEST_F(PopupTest, GreyButtonsHideAndTheClueButtonWaitsOverARatePanel) {
    // The counter draws above the rate-for-hints popup, and still does nothing under it.
    OpenRateBis();
    At(4.5);
    ASSERT_TRUE(board().IsWaitingForInput());
    // The tap must neither spend a clue, leaving the count at 10, nor register a letter on the
    // board.
    driver().Tap("clues");
    EXPECT_EQ(Clues(), 10);
    EXPECT_TRUE(board().registeredLetters.empty());
    driver().Tap("buttonRateBisGrey");
    EXPECT_FALSE(Popup().isShown());
    EXPECT_EQ(ClueCanvasOrder(), 50);
    EXPECT_EQ(secure().GetInt("GameRated", 0), 0);

    Start();
    PrepareOrders();
    FullyFound(1, 0, 23);
    Open(1, 0, 23);
    At(3.9);
    driver().Tap("buttonRateGrey");
    EXPECT_FALSE(Popup().isShown());
    EXPECT_EQ(Events("Rate"), 0);
}

TEST_F(PopupTest, RateBisGiftTimeline) {
    OpenRateBis();
    EXPECT_EQ(ClueCanvasOrder(), 110);
    // Taken before the tap, so that the times below count from the tap itself.
    const auto tap = driver().frame();
    driver().Tap("buttonRateBisGreen");
    // The five clues are paid at the tap (10 + 5 = 15), before the animation has run.
    EXPECT_EQ(Clues(), 15);
    EXPECT_EQ(Counter().nbClues, 15);
    EXPECT_EQ(Events("Rate Bis"), 1);
    EXPECT_EQ(secure().GetInt("GameRated", 0), 1);
    EXPECT_FALSE(GateOpen());
    auto since = [&] { return static_cast<double>(driver().frame() - tap) / 60.0; };
    // Steps to an absolute time at 60 frames a second, so errors don't add up: until(1.95) stops
    // at frame 117 after the tap and until(2.05) at 123, six frames on.
    auto until = [&](double s) { driver().StepFrames(static_cast<int>(s * 60 + 0.5) - static_cast<int>(driver().frame() - tap)); };
    until(1.95);
    EXPECT_NE(driver().Find("rateBisStar1"), nullptr);
    until(2.05);
    for (const char* star : {"rateBisStar1", "rateBisStar2", "rateBisStar4", "rateBisStar5"}) EXPECT_EQ(driver().Find(star), nullptr) << star;
    ASSERT_NE(driver().Find("rateBisStar3"), nullptr);
    until(3.45);
    EXPECT_NE(driver().Find("rateBisStar3"), nullptr);
    until(3.55);
    EXPECT_EQ(driver().Find("rateBisStar3"), nullptr);
    // The counter is in the middle of its scaling once the last star has gone.
    EXPECT_NE(driver().Require("cluesContainer").transform().localScale.x, 1.0f);
    until(4.45);
    EXPECT_TRUE(Popup().isShown());
    until(4.55);
    EXPECT_FALSE(Popup().isShown());
    EXPECT_EQ(ClueCanvasOrder(), 50);
    EXPECT_FALSE(GateOpen());
    until(5.05);
    EXPECT_TRUE(GateOpen());
    // Checked again at the end, as the animation must not pay the gift or send the event a second
    // time.
    EXPECT_EQ(Clues(), 15);
    EXPECT_EQ(Events("Rate Bis"), 1);
    (void)since;
}

}  // namespace
