// The constant table, the colour palette through HexToColor, and the build settings.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <type_traits>

#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Parameters/GameSettings.h"
#include "engine/core/Log.h"

namespace {

using GP = GameParameters;
using engine::Color;

// Expected channels are written as bytes and divided by 255, so 93 stands for 0.364706. Alpha has
// to be exactly 1, because a six-digit colour carries no alpha of its own.
void ExpectColor(Color c, int r, int g, int b) {
    EXPECT_FLOAT_EQ(c.r, r / 255.0f);
    EXPECT_FLOAT_EQ(c.g, g / 255.0f);
    EXPECT_FLOAT_EQ(c.b, b / 255.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(GameParameters, ColourSchemeNames) {
    // std::map iterates in key order, so the counter below proves that the enumerators run from 0
    // (teal) to 14 (amber) without a gap. An enumerator put in the middle would shift the numbers
    // after it and fail here.
    const std::map<GP::colorsList, std::string> names = {
        {GP::colorsList::teal, "teal"},           {GP::colorsList::red, "red"},
        {GP::colorsList::pink, "pink"},           {GP::colorsList::orange, "orange"},
        {GP::colorsList::lime, "lime"},           {GP::colorsList::lightGreen, "lightGreen"},
        {GP::colorsList::lightBlue, "lightBlue"}, {GP::colorsList::indigo, "indigo"},
        {GP::colorsList::green, "green"},         {GP::colorsList::deepPurple, "deepPurple"},
        {GP::colorsList::deepOrange, "deepOrange"}, {GP::colorsList::cyan, "cyan"},
        {GP::colorsList::coca, "coca"},           {GP::colorsList::brown, "brown"},
        {GP::colorsList::amber, "amber"},
    };
    int value = 0;
    for (const auto& [member, name] : names) {
        EXPECT_EQ(static_cast<int>(member), value++);
        EXPECT_EQ(GP::NameOf(member), name);
    }
    // 15 is one past amber. The cast itself is legal for an enum class, so NameOf has to catch the
    // value and throw.
    EXPECT_THROW(GP::NameOf(static_cast<GP::colorsList>(15)), std::out_of_range);
}

TEST(GameParameters, TimesLayoutAndFallbackSpots) {
    EXPECT_EQ(GP::langCount, 10);
    EXPECT_FLOAT_EQ(GP::logoTimeTransition, 0.3f);
    EXPECT_FLOAT_EQ(GP::popupBgTimer, 0.5f);
    EXPECT_FLOAT_EQ(GP::popupTimer, 0.5f);
    EXPECT_EQ(GP::colorCustomFlashCode, Color::White());
    EXPECT_EQ(GP::bgHighlight, Color(1.0f, 0.84f, 0.55f, 1.0f));
    EXPECT_EQ(GP::textHighlight, Color(0.21f, 0.17f, 0.15f, 1.0f));

    // Attenuated values: maximum - (L - 3) x attenuation.
    struct Case {
        // letters is the word length L, the other fields are the results expected for it.
        int letters;
        float dy, dx, p, scale;
    };
    // Three letters make k zero and so check the maxima themselves. Five letters make k 2: 23 - 2
    // x 0.8 = 21.4, 21 - 2 x 0.7 = 19.6, 70 - 2 x 2 = 66 and 1 - 2 x 0.03 = 0.94. Thirteen letters
    // make k 10 and give 15, 14, 50 and 0.7.
    const Case cases[] = {{3, 23, 21, 70, 1}, {5, 21.4f, 19.6f, 66, 0.94f}, {13, 15, 14, 50, 0.7f}};
    for (const Case& c : cases) {
        const float k = static_cast<float>(c.letters - 3);
        EXPECT_NEAR(GP::deltaYSlot - k * GP::deltaYSlotAttenuation, c.dy, 1e-4) << c.letters;
        EXPECT_NEAR(GP::deltaXSlot - k * GP::deltaXSlotAttenuation, c.dx, 1e-4) << c.letters;
        EXPECT_NEAR(GP::deltaLetterPositioning - k * GP::deltaLetterPositioningAttenuation, c.p, 1e-4);
        // Slot and letter are held to the same scale, so a letter keeps its proportion to its slot
        // as words grow longer.
        EXPECT_NEAR(1 - k * GP::slotSizeAttenuation, c.scale, 1e-5);
        EXPECT_NEAR(1 - k * GP::letterSizeAttenuation, c.scale, 1e-5);
    }
    // Just the product is checked, so the two factors may change together as long as it stays
    // 0.45.
    EXPECT_NEAR(GP::registeredMaxSize * GP::registeredCoeffCompareToSlot, 0.45f, 1e-6);
    EXPECT_EQ(GP::maxLetters3col, 3);
    EXPECT_EQ(GP::maxLetters2col, 8);
    EXPECT_EQ(GP::xMin, -120);
    EXPECT_EQ(GP::xMax, 120);
    EXPECT_EQ(GP::yMax, 170);

    // This has to be an ASSERT: operator[] checks no bounds, and a shorter table would make the
    // reads at 8 and 10 undefined.
    ASSERT_EQ(GP::randomPositionsSOS.size(), 13u);
    EXPECT_EQ(GP::randomPositionsSOS.front(), engine::Vec2(37, 72));
    EXPECT_EQ(GP::randomPositionsSOS[8], engine::Vec2(123, -14));
    EXPECT_EQ(GP::randomPositionsSOS[10], engine::Vec2(-46, 183));
    EXPECT_EQ(GP::randomPositionsSOS.back(), engine::Vec2(-23, -32));
    // The board shuffles and cuts a copy; the table itself cannot be changed.
    static_assert(std::is_const_v<decltype(GP::randomPositionsSOS)>);
}

TEST(GameParameters, PaletteThroughHexToColor) {
    struct Case {
        std::string_view hex;
        int r, g, b;
    };
    // Expected channels are given in decimal or in hex, whichever is easier to compare with the
    // string. The index 316 % 5 is 1, so that row reads the second colour of the fourth day,
    // FF9800.
    const Case cases[] = {
        {GP::clueTextColor, 252, 239, 25},  {GP::errorTextColor, 242, 61, 33},
        {GP::tealGradientDown, 77, 182, 172}, {GP::tealHighlight, 0, 77, 64},
        {GP::menuHighlight, 93, 64, 55},      {GP::daysColors[0][0], 0x90, 0xB7, 0xA5},
        {GP::daysColors[6][4], 0x49, 0x91, 0xdf}, {GP::daysColors[3][316 % 5], 0xFF, 0x98, 0x00},
        {GP::daysFilamentColors[0], 0x2e, 0x25, 0x2a}, {GP::daysFilamentColors[6], 0xb5, 0x49, 0x03},
        {GP::amberHighlight, 0x9a, 0x63, 0x02},
    };
    for (const Case& c : cases) {
        // ExpectColor reports failures at its own lines, so the trace is what tells which colour
        // string was wrong.
        SCOPED_TRACE(std::string(c.hex));
        ExpectColor(ColorsManager::HexToColor(c.hex), c.r, c.g, c.b);
    }
    EXPECT_EQ(GP::day4color2, "FF9800");
    // Equal values in two groups stay separate fields.
    EXPECT_EQ(GP::orangeGradientUp, GP::day4color4);
    EXPECT_EQ(GP::orangeGradientDown, GP::day4color1);
    EXPECT_EQ(GP::surpriseColor2, GP::day2color1);
    EXPECT_EQ(GP::surpriseColor12, GP::day1color1);
    EXPECT_NE(GP::menuGradientDown, GP::surpriseGradientDown);
    // Covers the 35 day colours, most of which have no expected value above. A string that cannot
    // be read as three hex pairs shows up as a throw.
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(ColorsManager::HexToColor(GP::daysColors[d][i]));
}

TEST(HexToColor, ReadsThreePairsAndNothingElse) {
    const Color c = ColorsManager::HexToColor("5D4037");
    // 0x5D is 93 and 93 / 255 = 0.364706; 0x40 is 64 and gives 0.250980; 0x37 is 55 and gives
    // 0.215686.
    EXPECT_NEAR(c.r, 0.364706, 1e-6);
    EXPECT_NEAR(c.g, 0.250980, 1e-6);
    EXPECT_NEAR(c.b, 0.215686, 1e-6);
    EXPECT_EQ(ColorsManager::HexToColor("fd716e"), ColorsManager::HexToColor("FD716E"));
    // Reading stops after six characters, so whatever follows them is ignored, even when it is not
    // hex.
    EXPECT_EQ(ColorsManager::HexToColor("5D4037zz!"), c);
    // A blank in front of a digit is skipped within its pair: " d" reads as 0x0d.
    EXPECT_EQ(ColorsManager::HexToColor(" d4037"), ColorsManager::HexToColor("0d4037"));
    // Each string spoils at least one pair: too few characters, a blank followed by a non-digit, a
    // leading '#', a pair of two blanks, or an 'x' where a hex digit belongs.
    for (const char* bad : {"", "5D403", "5D40 G", "#5D403", "  4037", "0x4037"})
        EXPECT_THROW(ColorsManager::HexToColor(bad), std::invalid_argument) << bad;
}

TEST(GameSettings, DefaultsAndOverrides) {
    const GameSettings defaults;
    // A look-up that returns null stands for a variable that is not set, so the default has to
    // remain.
    const GameSettings none = GameSettings::FromEnvironment([](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(none.androidAppID, defaults.androidAppID);
    // The defaults are put through the validators as well, so a badly typed default fails here
    // rather than in a build that uses it.
    EXPECT_TRUE(GameSettings::IsStoreNumber(defaults.iosAppID));
    EXPECT_TRUE(GameSettings::IsStoreNumber(defaults.iosAppIDVelmora));
    EXPECT_TRUE(GameSettings::IsApplicationId(defaults.androidAppID));
    EXPECT_TRUE(GameSettings::IsApplicationId(defaults.androidAppIDVelmora));
    EXPECT_TRUE(GameSettings::IsMailAddress(defaults.supportMail));
    EXPECT_TRUE(GameSettings::IsWebAddress(defaults.privacyPolicyUrl));
    EXPECT_EQ(GP::androidAppID, GameSettings::Current().androidAppID);

    // taken says whether the value replaces the default. If it is false, the default stays and one
    // logged error names the variable.
    struct Case {
        const char* name;
        const char* value;
        bool taken;
    };
    // The refused values each break one rule: a letter in a store number, a shell character or a
    // missing dot in an application id, a query or a missing '@' in a mail address, plain http, a
    // blank or a quote in a web address.
    const Case cases[] = {
        {"VELMORA_IOS_APP_ID", "123456789", true},
        {"VELMORA_IOS_APP_ID", "12a", false},
        {"VELMORA_ANDROID_APP_ID", "com.example.cup", true},
        {"VELMORA_ANDROID_APP_ID", "com.example;rm -rf", false},
        {"VELMORA_ANDROID_APP_ID", "nodots", false},
        {"VELMORA_ANDROID_APP_ID_VELMORA", "org.words.velmora_2", true},
        {"VELMORA_SUPPORT_MAIL", "help@example.org", true},
        {"VELMORA_SUPPORT_MAIL", "a@b.c?subject=x", false},
        {"VELMORA_SUPPORT_MAIL", "no-at.example.org", false},
        {"VELMORA_PRIVACY_URL", "https://example.org/privacy", true},
        {"VELMORA_PRIVACY_URL", "http://example.org/privacy", false},
        {"VELMORA_PRIVACY_URL", "https://example.org/a b", false},
        {"VELMORA_PRIVACY_URL", "https://example.org/\"x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A new sink for each case lets the error count start at zero. The scope is declared after
        // the sink and is therefore destroyed before it.
        engine::MemoryLogSink log;
        engine::ScopedLogSink scope(log);
        // Answers just the variable under test and null for the others. Building a std::string
        // compares the text; two char pointers would compare addresses.
        const GameSettings s = GameSettings::FromEnvironment(
            [&](const char* name) -> const char* { return std::string(name) == c.name ? c.value : nullptr; });
        // Pairs the value read with the default for each variable, so an override that lands in
        // the wrong field fails the comparison.
        const std::map<std::string, std::pair<std::string, std::string>> fields = {
            {"VELMORA_IOS_APP_ID", {s.iosAppID, defaults.iosAppID}},
            {"VELMORA_ANDROID_APP_ID", {s.androidAppID, defaults.androidAppID}},
            {"VELMORA_ANDROID_APP_ID_VELMORA", {s.androidAppIDVelmora, defaults.androidAppIDVelmora}},
            {"VELMORA_SUPPORT_MAIL", {s.supportMail, defaults.supportMail}},
            {"VELMORA_PRIVACY_URL", {s.privacyPolicyUrl, defaults.privacyPolicyUrl}},
        };
        // at() throws for a variable without a row here, so a new case cannot pass unchecked. The
        // references stay valid because fields lives until the end of the iteration.
        const auto& [got, fallback] = fields.at(c.name);
        EXPECT_EQ(got, c.taken ? std::string(c.value) : fallback);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_TRUE(log.Contains(c.name));
        }
    }
}

}  // namespace
