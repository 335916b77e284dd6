/*
 * Keeps shared constants as static members, most of them constexpr, with the strings and the
 * vector built during static initialisation. Palette colours are hex text that a caller converts
 * when it needs an engine::Color, as the level list does through ColorsManager::HexToColor, while
 * the flash and highlight colours are ready-made engine::Color values. Named day colours are
 * gathered into arrays, so code can pick one by day and row index. The scheme enum and its name
 * array are tied together by position alone, and NameOf relies on that.
 */
#pragma once
// The game's fixed values: store identifiers, languages, transition and popup times, the colour
// palette, the board layout and its fallback tile spots. Nothing assigns them while the game runs.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Parameters/GameSettings.h"
#include "engine/core/Math.h"

// The deleted constructor means there are no objects of this class: members are reached through
// the class name.
class GameParameters {
public:
    // The fifteen level colour schemes; a member's name is its saved form.
    enum class colorsList : int {
        // The values run from 0 without gaps because each is also an index into colorsListNames:
        // lightGreen is 5 and entry 5 is "lightGreen". Inserting or moving a member means changing
        // that array in the same way. Since the name is the saved form, renaming a member also
        // changes what existing saves have to match.
        teal = 0,
        red = 1,
        pink = 2,
        orange = 3,
        lime = 4,
        lightGreen = 5,
        lightBlue = 6,
        indigo = 7,
        green = 8,
        deepPurple = 9,
        deepOrange = 10,
        cyan = 11,
        coca = 12,
        brown = 13,
        amber = 14,
    };
    // Both the length of the name array and the upper bound checked by NameOf. It has to follow
    // the enum by hand: raising it without adding a name still compiles and leaves an empty
    // string_view at the end, while a name too many is a compile error.
    static constexpr int colorsCount = 15;
    static constexpr std::array<std::string_view, colorsCount> colorsListNames = {
        "teal", "red", "pink", "orange", "lime", "lightGreen", "lightBlue", "indigo", "green", "deepPurple", "deepOrange", "cyan", "coca", "brown", "amber",
    };
    // The member's declared name, such as "lightGreen".
    static std::string_view NameOf(colorsList member);

    // Store identifiers (settings, see GameSettings).
    static inline const std::string iosAppID = GameSettings::Current().iosAppID;
    // Like its neighbours, this is a copy taken once during static initialisation, so a later
    // change in GameSettings would not show here. GameSettings::Current therefore has to work that
    // early, before main relies on anything.
    static inline const std::string androidAppID = GameSettings::Current().androidAppID;
    static inline const std::string iosAppIDVelmora = GameSettings::Current().iosAppIDVelmora;
    static inline const std::string androidAppIDVelmora = GameSettings::Current().androidAppIDVelmora;

    static constexpr int langCount = 10;
    static constexpr float logoTimer = 1.0f;
    static constexpr float logoTimeTransition = 0.3f;
    // Components run from 0 to 1 here, in the order red, green, blue, alpha, unlike the hex text
    // of the palette below, so this value needs no conversion.
    static constexpr engine::Color colorCustomFlashCode{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float popupBgTimer = 0.5f;
    static constexpr float popupTimer = 0.5f;
    static constexpr engine::Color bgHighlight{1.0f, 0.84f, 0.55f, 1.0f};
    static constexpr engine::Color textHighlight{0.21f, 0.17f, 0.15f, 1.0f};

    // Level schemes, member by member: background top, background bottom, highlight.
    static constexpr std::string_view tealGradientUp = "009688";
    // Six hex digits without a leading "#", two each for red, green and blue: "C62828" of the red
    // scheme is 198, 40, 40. Upper and lower case are mixed across the palette, so compare
    // converted colours rather than the texts.
    static constexpr std::string_view tealGradientDown = "4DB6AC";
    static constexpr std::string_view tealHighlight = "004d40";
    static constexpr std::string_view redGradientUp = "C62828";
    static constexpr std::string_view redGradientDown = "fd716e";
    static constexpr std::string_view redHighlight = "b71c1c";
    static constexpr std::string_view pinkGradientUp = "C2185B";
    static constexpr std::string_view pinkGradientDown = "f46293";
    static constexpr std::string_view pinkHighlight = "880e4f";
    static constexpr std::string_view orangeGradientUp = "F57C00";
    static constexpr std::string_view orangeGradientDown = "FFA726";
    static constexpr std::string_view orangeHighlight = "E65100";
    static constexpr std::string_view limeGradientUp = "9E9D24";
    static constexpr std::string_view limeGradientDown = "CDDC39";
    static constexpr std::string_view limeHighlight = "827717";
    static constexpr std::string_view lightGreenGradientUp = "558B2F";
    static constexpr std::string_view lightGreenGradientDown = "8BC34A";
    static constexpr std::string_view lightGreenHighlight = "33691E";
    static constexpr std::string_view lightBlueGradientUp = "0288D1";
    static constexpr std::string_view lightBlueGradientDown = "29B6F6";
    static constexpr std::string_view lightBlueHighlight = "01579B";
    static constexpr std::string_view indigoGradientUp = "3F51B5";
    static constexpr std::string_view indigoGradientDown = "7986CB";
    static constexpr std::string_view indigoHighlight = "1A237E";
    static constexpr std::string_view greenGradientUp = "388E3C";
    static constexpr std::string_view greenGradientDown = "66BB6A";
    static constexpr std::string_view greenHighlight = "1B5E20";
    static constexpr std::string_view deepPurpleGradientUp = "5E35B1";
    static constexpr std::string_view deepPurpleGradientDown = "9575CD";
    static constexpr std::string_view deepPurpleHighlight = "311B92";
    static constexpr std::string_view deepOrangeGradientUp = "D84315";
    static constexpr std::string_view deepOrangeGradientDown = "fa7950";
    static constexpr std::string_view deepOrangeHighlight = "BF360C";
    static constexpr std::string_view cyanGradientUp = "00ACC1";
    static constexpr std::string_view cyanGradientDown = "51cede";
    static constexpr std::string_view cyanHighlight = "006064";
    static constexpr std::string_view cocaGradientUp = "c25206";
    static constexpr std::string_view cocaGradientDown = "ea8c4d";
    static constexpr std::string_view cocaHighlight = "7f3225";
    static constexpr std::string_view brownGradientUp = "6a3726";
    static constexpr std::string_view brownGradientDown = "906354";
    static constexpr std::string_view brownHighlight = "3E2723";
    static constexpr std::string_view amberGradientUp = "FFA000";
    static constexpr std::string_view amberGradientDown = "FFCA28";
    static constexpr std::string_view amberHighlight = "9a6302";

    static constexpr std::string_view menuGradientUp = "956340";
    static constexpr std::string_view menuGradientDown = "B58564";
    // LevelCellView.cpp has the same digits in its own constant, kSolvedArrow, for the arrow of
    // unlocked rows that are not current. Changing this value does not change that arrow.
    static constexpr std::string_view menuHighlight = "5D4037";
    static constexpr std::string_view surpriseGradientUp = "97633D";
    static constexpr std::string_view surpriseGradientDown = "B68564";
    static constexpr std::string_view surpriseHighlight = "62472A";

    // Letter colours of a surprise level, in order.
    static constexpr std::string_view surpriseColor1 = "E35B52";
    // Some digits here also occur among the row colours, as this one does in day2color1 and
    // surpriseColor12 in day1color1. They are separate literals, so a change to one leaves the
    // other as it was.
    static constexpr std::string_view surpriseColor2 = "9BB828";
    static constexpr std::string_view surpriseColor3 = "F5B41A";
    static constexpr std::string_view surpriseColor4 = "AB7491";
    static constexpr std::string_view surpriseColor5 = "66ADB3";
    static constexpr std::string_view surpriseColor6 = "EC7929";
    static constexpr std::string_view surpriseColor7 = "3F5771";
    static constexpr std::string_view surpriseColor8 = "EB6969";
    static constexpr std::string_view surpriseColor9 = "BABF43";
    static constexpr std::string_view surpriseColor10 = "EFB360";
    static constexpr std::string_view surpriseColor11 = "9789C6";
    static constexpr std::string_view surpriseColor12 = "90B7A5";
    static constexpr std::string_view surpriseColor13 = "D47B2B";

    // Row colours of the level list, day by day (day1 is day index 0).
    static constexpr std::string_view day1color1 = "90B7A5";
    // The names count days and colours from 1, the arrays from 0: this one is daysColors[0][1],
    // used for level indices 1, 6, 11 and so on of the first day.
    static constexpr std::string_view day1color2 = "98CEA6";
    static constexpr std::string_view day1color3 = "92C490";
    static constexpr std::string_view day1color4 = "98CEC4";
    static constexpr std::string_view day1color5 = "90BFC4";
    static constexpr std::string_view day2color1 = "9BB828";
    static constexpr std::string_view day2color2 = "A6C52B";
    static constexpr std::string_view day2color3 = "869E22";
    static constexpr std::string_view day2color4 = "65781A";
    static constexpr std::string_view day2color5 = "a5ca13";
    static constexpr std::string_view day3color1 = "FFC107";
    static constexpr std::string_view day3color2 = "FBC02D";
    static constexpr std::string_view day3color3 = "B58613";
    static constexpr std::string_view day3color4 = "F1B41E";
    static constexpr std::string_view day3color5 = "D9A014";
    static constexpr std::string_view day4color1 = "FFA726";
    static constexpr std::string_view day4color2 = "FF9800";
    static constexpr std::string_view day4color3 = "FB8C00";
    static constexpr std::string_view day4color4 = "F57C00";
    static constexpr std::string_view day4color5 = "EF6C00";
    static constexpr std::string_view day5color1 = "EF5350";
    static constexpr std::string_view day5color2 = "E4584E";
    static constexpr std::string_view day5color3 = "F57572";
    static constexpr std::string_view day5color4 = "E45B53";
    static constexpr std::string_view day5color5 = "C63636";
    static constexpr std::string_view day6color1 = "B688BA";
    static constexpr std::string_view day6color2 = "AC6DB3";
    static constexpr std::string_view day6color3 = "9D75A0";
    static constexpr std::string_view day6color4 = "78597A";
    static constexpr std::string_view day6color5 = "8F57B1";
    static constexpr std::string_view day7color1 = "5485B9";
    static constexpr std::string_view day7color2 = "5A8EC6";
    static constexpr std::string_view day7color3 = "48739F";
    static constexpr std::string_view day7color4 = "375779";
    static constexpr std::string_view day7color5 = "4991df";

    // Five entries per day match the "i % 5" in LevelScrollerController::LoadData; a different
    // length needs that divisor changed too. For day index 2 and level index 7, the row index is 7
    // % 5 = 2, which gives day3color3, "B58613". The views point at string literals, so copying
    // these arrays copies no text and the views stay valid for the whole run.
    static constexpr std::array<std::string_view, 5> day1Colors = {day1color1, day1color2, day1color3, day1color4, day1color5};
    static constexpr std::array<std::string_view, 5> day2Colors = {day2color1, day2color2, day2color3, day2color4, day2color5};
    static constexpr std::array<std::string_view, 5> day3Colors = {day3color1, day3color2, day3color3, day3color4, day3color5};
    static constexpr std::array<std::string_view, 5> day4Colors = {day4color1, day4color2, day4color3, day4color4, day4color5};
    static constexpr std::array<std::string_view, 5> day5Colors = {day5color1, day5color2, day5color3, day5color4, day5color5};
    static constexpr std::array<std::string_view, 5> day6Colors = {day6color1, day6color2, day6color3, day6color4, day6color5};
    static constexpr std::array<std::string_view, 5> day7Colors = {day7color1, day7color2, day7color3, day7color4, day7color5};
    // By day index, then row colour index (level index mod 5).
    static constexpr std::array<std::array<std::string_view, 5>, 7> daysColors = {
        day1Colors, day2Colors, day3Colors, day4Colors, day5Colors, day6Colors, day7Colors};

    static constexpr std::string_view day1colorFilament = "2e252a";
    // The digit in the name is again one more than the index: this colour is
    // daysFilamentColors[1]. A new day needs an entry here as well as in daysColors, because both
    // arrays are fixed at seven.
    static constexpr std::string_view day2colorFilament = "513617";
    static constexpr std::string_view day3colorFilament = "c46e23";
    static constexpr std::string_view day4colorFilament = "d8640c";
    static constexpr std::string_view day5colorFilament = "c68531";
    static constexpr std::string_view day6colorFilament = "693110";
    static constexpr std::string_view day7colorFilament = "b54903";
    static constexpr std::array<std::string_view, 7> daysFilamentColors = {
        day1colorFilament, day2colorFilament, day3colorFilament, day4colorFilament, day5colorFilament, day6colorFilament, day7colorFilament};

    // Board layout, in canvas units; the attenuations shrink a value per letter beyond three.
    static constexpr float x1on3 = -80.0f;
    static constexpr float x1on2 = -80.0f;
    static constexpr int maxLetters3col = 3;
    static constexpr int maxLetters2col = 8;
    static constexpr float offsetGlobalY = -210.0f;
    static constexpr float deltaYSlot = 23.0f;
    static constexpr float deltaXSlot = 21.0f;
    // The limits are whole numbers, unlike the float offsets around them. Dividing one by another
    // int drops the fraction: xMax / 7 is 17, not 17.14. The horizontal range is symmetric around
    // 0 and 240 units wide.
    static constexpr int xMin = -120;
    static constexpr int xMax = 120;
    static constexpr int yMax = 170;
    static constexpr float deltaLetterPositioning = 70.0f;
    // The attenuations are in different units: the slot and letter spacings they belong to are in
    // the tens, while the size attenuations of 0.03 go with scale-like values, so they are not
    // interchangeable.
    static constexpr float deltaYSlotAttenuation = 0.8f;
    static constexpr float deltaXSlotAttenuation = 0.7f;
    static constexpr float deltaLetterPositioningAttenuation = 2.0f;
    static constexpr float letterSizeAttenuation = 0.03f;
    static constexpr float slotSizeAttenuation = 0.03f;
    static constexpr float registeredCoeffCompareToSlot = 1.5f;
    static constexpr float registeredMaxSize = 0.3f;

    // Tile spots used when scattering gives up. Read-only: take a copy to shuffle or resize.
    static inline const std::vector<engine::Vec2> randomPositionsSOS = {
        {37, 72}, {41, 159}, {-115, 144}, {-25, 103}, {-109, 64}, {102, 50}, {115, 129}, {-40, 35}, {123, -14}, {43, -3}, {-46, 183}, {-118, -26}, {-23, -32}};

    // Hex text like the palette, not an engine::Color like textHighlight, so the two kinds cannot
    // be swapped without a conversion.
    static constexpr std::string_view clueTextColor = "fcef19";
    static constexpr std::string_view errorTextColor = "f23d21";

    GameParameters() = delete;
};
