#pragma once
// The interface texts: the label keys in their fixed order and, for each of the ten languages,
// one text per key, read from the embedded data/texts/<code>.json files.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class InterfaceTexts {
public:
    static constexpr std::size_t kKeyCount = 43;
    // Index order of every language table; LangLabel, the language's own name, comes first.
    static constexpr std::array<std::string_view, kKeyCount> labelKeys = {
        "LangLabel",
        "day1text",
        "day2text",
        "day3text",
        "day4text",
        "day5text",
        "day6text",
        "day7text",
        "coffee1",
        "coffee2",
        "coffee3",
        "coffee4",
        "coffee5",
        "coffee6",
        "coffee7",
        "settingsTitle",
        "settingsLang",
        "settingsRate",
        "settingsContact",
        "settingsRestore",
        "langTitle",
        "langTitle2",
        "levelGenericText",
        "wordsGenericText",
        "supriseLevelGenericText",
        "panelCoffeeText",
        "panelFinishedText",
        "panelCluesText",
        "howtoplaytxt1",
        "howtoplaytxt2",
        "ratePanelTitleText",
        "ratePanelContentText",
        "buttonRateGreenText",
        "buttonRateGreyText",
        "rateBisPanelTitleText",
        "rateBisPanelContentText",
        "buttonRateBisGreenText",
        "buttonRateBisGreyText",
        "goVelmoraPanelTitleText",
        "goVelmoraPanelContentText",
        "buttonGoVelmoraOrangeText",
        "pleaseWait",
        "weHaveWords",
    };
    static constexpr int kLanguageCount = 10;
    // File names by language index: German, English, Spanish, French, Italian, Swedish,
    // Portuguese, Russian, Dutch, Norwegian.
    static constexpr std::array<std::string_view, kLanguageCount> languageCodes = {
        "de", "en", "es", "fr", "it", "sv", "pt", "ru", "nl", "no"};
    static constexpr int kEnglish = 1;

    // One text per key, in key order.
    using Table = std::vector<std::string>;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Label key to table index; looked up with any string view.
    using KeyMap = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    struct Parsed {
        // Every key's text; a key the file lacks is left empty and named in `problems`.
        Table texts;
        std::vector<bool> present;
        // A key missing, unknown, given twice or not a string, or the file unreadable.
        std::vector<std::string> problems;
    };
    // Reads one language's file against the key list; the file's own key order does not count.
    static Parsed Parse(std::string_view json);

    // A whole table from a file: each problem logged once with the language's code, each text
    // the file lacks taken from `fallback`, else the key itself.
    static Table Build(std::string_view json, std::string_view code, const Table* fallback);

    static const KeyMap& Keys();
    // The key's index, or -1 for a name that is not a label key.
    static int IndexOf(std::string_view key);

    // The embedded file of a language index 0 to 9 (empty for any other).
    static std::string_view Embedded(int languageIndex);

    // A language's table, built once from its embedded file. A problem of the file is logged
    // once, with the language's code; a missing text then reads as the English one.
    static const Table& Get(int languageIndex);

    InterfaceTexts() = delete;
};
