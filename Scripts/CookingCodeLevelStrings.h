#pragma once
// Developer tool: turns the word list "levels.txt" of the desktop folder into level-table source
// lines in "levelsOutput.txt" (one word-set line, or one levelConfig line, per input line).
// Nothing in the game calls it; tools/levelsource does. The shipped tables are not made with
// it: it trims words, while a table may hold words ending in a space.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Script.h"

namespace engine {
class DesktopFiles;
}

class CookingCodeLevelStrings : public engine::Script {
    ENGINE_SCRIPT(CookingCodeLevelStrings)
public:
    static constexpr const char* kInputFile = "levels.txt";
    static constexpr const char* kOutputFile = "levelsOutput.txt";

    // Where word reports and failures go.
    using Report = std::function<void(const std::string& message)>;

    void Start() override {}

    // On the desktop files of the services, reporting to the debug log. False on a failure.
    bool GenerateVMCup();
    bool GenerateVM();

    // One "new string[]{...}," line per input line. False, with a message, when the input is
    // missing (the output is then left alone), when a line has fewer than two fields (the run
    // stops there) or when a write fails.
    static bool GenerateVMCup(engine::DesktopFiles& files, const Report& log, const Report& fail);
    // One "new levelConfig (d, new string[]{...})," line per input line, then the count line.
    static bool GenerateVM(engine::DesktopFiles& files, const Report& log, const Report& fail);

    // The pieces, for tests and the tool.
    static std::vector<std::string> SplitFields(std::string_view line);
    // White space (the Unicode White_Space set) removed at both ends.
    static std::string Trim(std::string_view text);
    static std::size_t CodePointLength(std::string_view text);
    // A word between double quotes, with '"' and '\' escaped.
    static std::string Quoted(std::string_view word);
    // A decimal integer, white space at its ends and a leading sign allowed.
    static bool ParseDifficulty(std::string_view field, long& value);
    // The words of fields[first..] joined as quoted source strings, reporting suspicious words.
    static std::string WordList(const std::vector<std::string>& fields, std::size_t first, std::size_t referenceLength,
                                const Report& log);
};
