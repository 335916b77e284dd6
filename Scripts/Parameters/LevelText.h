#pragma once
// Turns an embedded level text (one entry a line, words split by TAB) into a level table.

#include <cstddef>
#include <string_view>

#include "Scripts/Parameters/LevelTables.h"

class LevelText {
public:
    // Words are kept exactly as written: nothing is trimmed, converted or checked. An entry count
    // other than 2219 is logged once with the language's name.
    static LevelTable Parse(std::string_view text, std::string_view language);

    static std::string_view View(const unsigned char* data, std::size_t size);

    static constexpr std::size_t kEntries = 2219;
};
