// Button press effects: the darkened image and its fade back, driven by the button's press and
// release bindings as a player's finger fires them, and the punch of a tapped button.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../ServicesTestSupport.h"
#include "Scripts/Managers/TouchAnimManager.h"
#include "Scripts/TweenImageColor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace services_test {
namespace {

constexpr engine::Color kBase{0.8f, 0.6f, 0.4f, 1.0f};

engine::Color Scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

class PressEffectsTest : public ServicesWorld {
protected:
    void SetUp() override {
        const std::string button = Box("Button", 0, 0, 200, 100, R"({"type":"Image","color":[0.8,0.6,0.4,1]},
            {"type":"TweenImageColor"},
            {"type":"UiEventBinding","press":"InstantPressColor","release":"PressColor"})");
        const std::string bare = Box("Bare", 0, 300, 100, 100, R"({"type":"TweenImageColor"})");
        const std::string reset = R"({"name":"reset","transform":{"position":[0,-300,0],"scale":[1.5,1.5,1]}})";
        Scene("menu", CanvasJson("Canvas", 0, button + "," + bare + "," + reset));
        Start();
        platform->StartScene("menu");
        Frames(1);  // first frame: the base colour is read
    }
    engine::Color Shown() { return driver().ColorOf("Button"); }
    TweenImageColor& Effect(const char* name) { return *driver().Require(name).GetComponent<TweenImageColor>(); }
};

TEST_F(PressEffectsTest, APressDarkensAtOnceAndTheReleaseFadesBackLinearly) {
    ExpectColor(Effect("Button").baseColor, kBase, "base read on the first frame");
    struct Check {
        int frames;  // after the release frame
        float share; // of the base colour
    };
    const std::vector<Check> fadeBack = {{1, 0.5f + 0.5f / 30}, {15, 0.75f}, {29, 1.0f - 0.5f / 30}, {30, 1.0f}, {40, 1.0f}};
    struct Case {
        const char* what;
        std::function<void()> press;
        std::function<void()> lift;
    };
    const auto finger = engine::ScenarioDriver::kFinger;
    const std::vector<Case> cases = {
        {"lifted on the button", [&] { driver().Press("Button"); }, [&] { driver().Release(); }},
        {"lifted elsewhere", [&] { driver().Press("Button"); }, [&] { driver().ReleaseAt(Screen(300, 600)); }},
        {"canceled by the system",
         [&] {
             eng().input().PointerDown(finger, driver().ScreenPointOf("Button"));
             Frames(1);
         },
         [&] {
             eng().input().PointerCancel(finger);
             Frames(1);
         }},
    };
    for (const auto& c : cases) {
        c.press();
        ExpectColor(Shown(), {0.4f, 0.3f, 0.2f, 0.5f}, std::string(c.what) + ": pressed");
        Frames(5);  // held: stays dark
        ExpectColor(Shown(), {0.4f, 0.3f, 0.2f, 0.5f}, std::string(c.what) + ": held");
        c.lift();
        int stepped = 0;
        for (const auto& check : fadeBack) {
            Frames(check.frames - stepped);
            stepped = check.frames;
            ExpectColor(Shown(), Scaled(kBase, check.share), std::string(c.what) + " +" + std::to_string(check.frames));
        }
        EXPECT_EQ(driver().Require("Button").runningTweens(), 0u) << c.what;
    }
    // The quarter point of the fade, in the figures a designer reads.
    driver().Press("Button");
    driver().Release();
    Frames(15);
    ExpectColor(Shown(), {0.6f, 0.45f, 0.3f, 0.75f}, "0.25 s");
    Frames(15);
    ExpectColor(Shown(), kBase, "0.5 s");
}

TEST_F(PressEffectsTest, FadesRunSideBySideAndAlwaysStartFromHalfColour) {
    TweenImageColor& effect = Effect("Button");
    struct Case {
        const char* what;
        std::function<void()> play;
        int frames;
        float share;
    };
    const std::vector<Case> cases = {
        // No press before: the image jumps to half colour, then fades.
        {"a fade alone, 1 frame", [&] { effect.PressColor(); }, 1, 0.5f + 0.5f / 30},
        {"a fade alone, 0.25 s", [&] { effect.PressColor(); }, 15, 0.75f},
        // A second fade 0.1 s after the first: when the first ends, the later one still shows.
        {"two fades, 0.5 s after the first",
         [&] {
             effect.PressColor();
             Frames(6);
             effect.PressColor();
         },
         24, 0.9f},
        {"two fades, both ended",
         [&] {
             effect.PressColor();
             Frames(6);
             effect.PressColor();
         },
         30, 1.0f},
        // A colour other code set is replaced by the base colour at the end of the next effect.
        {"over a colour set by other code",
         [&] {
             driver().Require("Button").GetComponent<engine::Image>()->color = {0, 1, 0, 1};
             effect.InstantPressColor();
             effect.PressColor();
         },
         30, 1.0f},
    };
    for (const auto& c : cases) {
        Frames(40);  // whatever ran before has ended
        c.play();
        Frames(c.frames);
        ExpectColor(Shown(), Scaled(kBase, c.share), c.what);
        ExpectColor(effect.baseColor, kBase, std::string(c.what) + ": the base never changes");
    }
}

TEST_F(PressEffectsTest, WithoutAnImageTheEffectSaysSoOnceAndDoesNothing) {
    TweenImageColor& bare = Effect("Bare");
    for (int i = 0; i < 3; ++i) {
        bare.InstantPressColor();
        bare.PressColor();
        bare.OnColorUpdated({1, 0, 0, 1});
        Frames(2);
    }
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(platform->log().Contains("TweenImageColor on \"Bare\" has no image"));
    EXPECT_EQ(driver().Require("Bare").runningTweens(), 0u);
}

TEST_F(PressEffectsTest, ThePunchEndsOnTheObjectsOwnScaleAfterPointEightSeconds) {
    engine::GameObject& reset = driver().Require("reset");
    TouchAnimManager::DecreaseScaleSpring(reset);
    float smallest = 1.5f;
    for (int frame = 1; frame < 48; ++frame) {  // up to 0.783 s: still moving
        Frames(1);
        const engine::Vec3 s = reset.transform().localScale;
        smallest = std::min(smallest, s.x);
        EXPECT_EQ(s.x, s.y);
        EXPECT_NEAR(s.x - 1.5f, s.z - 1.0f, 1e-5);  // the same swing on every axis
    }
    EXPECT_LT(smallest, 1.5f - 0.1f);  // it shrank
    EXPECT_EQ(reset.runningTweens(), 1u);
    Frames(1);  // 0.8 s
    EXPECT_EQ(reset.transform().localScale, (engine::Vec3{1.5f, 1.5f, 1.0f}));
    Frames(1);
    EXPECT_EQ(reset.runningTweens(), 0u);
    EXPECT_EQ(reset.transform().localScale, (engine::Vec3{1.5f, 1.5f, 1.0f}));
}

}  // namespace
}  // namespace services_test
