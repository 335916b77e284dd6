// The buttons answer a press with colour: the picture drops to half its colour while the finger is
// down and comes back over half a second after it lifts; a touch zone colours the picture it lies
// on. The input gate is closed meanwhile, so that only the colour answers.

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "Scripts/Menu/MenuElementsHandler.h"

namespace {

using board_test::BoardWorld;
using engine::Color;

struct Press {
    int panel;  // popup panel shown first; -1: none
    const char* touched;
    const char* picture;
    bool answers;
};

class PressColorsTest : public BoardWorld {
protected:
    void Expect(const Press& p) {
        SCOPED_TRACE(p.touched);
        if (p.panel >= 0) {
            Popup().SetPanel(p.panel);
            if (!Popup().isShown()) Popup().ShowPopup(398);
            Seconds(0.7);
        }
        engine::Image& image = driver().Require(p.picture).RequireComponent<engine::Image>();
        const Color base = image.color;
        const Color half{base.r * 0.5f, base.g * 0.5f, base.b * 0.5f, base.a * 0.5f};
        InputSwitchManager::Instance().Unauthorize();
        driver().Press(p.touched);
        ExpectColor(image.color, p.answers ? half : base);
        driver().Release();
        Seconds(0.25);
        if (p.answers) EXPECT_LT(image.color.a, base.a) << "the colour comes back over half a second";
        Seconds(0.35);
        ExpectColor(image.color, base);
        InputSwitchManager::Instance().Authorize();
    }
};

TEST_F(PressColorsTest, GameScreenAndPopupButtons) {
    PrepareOrders();
    Open(1, 0, 0);
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
    const Press presses[] = {
        {-1, "settings", "settings", true},
        {-1, "gamePrevDetect", "gamePrevDetect", true},
        {-1, "reset", "reset", false},
        {0, "buttonLang", "buttonLang", true},
        {0, "buttonRate", "buttonRate", true},
        {0, "buttonContact", "buttonContact", true},
        {0, "buttonRestore", "buttonRestore", true},
        {0, "panelPopupCloseDetect", "panelPopupClose", true},
        {1, "buttonLang03", "buttonLang03", false},
        {3, "buttonRateGreen", "buttonRateGreen", true},
        {3, "buttonRateGrey", "buttonRateGrey", true},
        {4, "buttonRateBisGreen", "buttonRateBisGreen", true},
        {4, "buttonRateBisGrey", "buttonRateBisGrey", true},
        {5, "buttonGoVelmoraOrange", "buttonGoVelmoraOrange", true},
    };
    for (const auto& p : presses) Expect(p);
}

TEST_F(PressColorsTest, MenuButtons) {
    Start();
    Frames(30);
    Expect({-1, "settings", "settings", true});
    MenuElementsHandler::Instance().GoToLevels(false);
    Frames(2);
    Expect({-1, "prevDetect", "prevArrow", true});
    Expect({0, "buttonRestore", "buttonRestore", true});
}

}  // namespace
