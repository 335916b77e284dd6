/*
 * Splits embedded text into lines and each line into TAB-separated words, giving one table entry
 * per line in file order. A wrong entry count is logged, but the table is still returned as read.
 */
#include "Scripts/Parameters/LevelText.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

LevelTable LevelText::Parse(std::string_view text, std::string_view language) {
    LevelTable table;
    table.reserve(kEntries);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        WordSet words;
        // One more word than there are tabs, so the vector is allocated once.
        words.reserve(static_cast<std::size_t>(1 + std::count(line.begin(), line.end(), '\t')));
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            words.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        table.push_back(std::move(words));
        // Steps over the newline. A newline at the very end adds no entry, whereas an empty line
        // in between gives an entry with one empty word, which keeps later indexes in place.
        pos = end + 1;
    }
    if (table.size() != kEntries)
        engine::Log::Error("Level table " + std::string(language) + " has " + std::to_string(table.size()) +
                           " entries instead of " + std::to_string(kEntries));
    return table;
}

std::string_view LevelText::View(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
