// What the built-in table tests share: reading a table through the language index, letters
// counted as code points, and checkers for entries pinned whole or by their leading words.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/core/Utf8.h"

namespace table_test {

struct Row {
    int index;
    WordSet words;
};

struct Length {
    int index;
    std::size_t letters;
};

inline std::u32string CodePoints(const std::string& word) { return engine::Utf8::CodePoints(word); }

inline std::size_t Letters(const std::string& word) { return CodePoints(word).size(); }

// The word's letters sorted: anagrams share it.
inline std::u32string LetterKey(const std::string& word) {
    auto key = CodePoints(word);
    std::sort(key.begin(), key.end());
    return key;
}

inline const WordSet& Entry(const LevelTable& table, int index) { return table.at(static_cast<std::size_t>(index)); }

// The language index hands out `own` each time, and it holds `size` entries.
inline void ExpectFromLanguageIndex(int language, const LevelTable& own, std::size_t size) {
    const LevelTable& first = LevelsParameters::GetDatabaseWords(language);
    EXPECT_EQ(&first, &LevelsParameters::GetDatabaseWords(language));
    EXPECT_EQ(&first, &own);
    EXPECT_EQ(first.size(), size);
}

// Each row's entry is exactly its words, in stored order.
inline void ExpectWhole(const LevelTable& table, const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        ASSERT_LT(static_cast<std::size_t>(row.index), table.size()) << "table index " << row.index;
        EXPECT_EQ(Entry(table, row.index), row.words) << "table index " << row.index;
    }
}

// Each row's entry begins with its words, in this order.
inline void ExpectLeading(const LevelTable& table, const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        ASSERT_LT(static_cast<std::size_t>(row.index), table.size()) << "table index " << row.index;
        const WordSet& e = Entry(table, row.index);
        ASSERT_GE(e.size(), row.words.size()) << row.index;
        EXPECT_EQ(WordSet(e.begin(), e.begin() + static_cast<long>(row.words.size())), row.words) << "table index " << row.index;
    }
}

// Every word of each listed entry has that many letters.
inline void ExpectLetters(const LevelTable& table, const std::vector<Length>& lengths) {
    for (const auto& c : lengths) {
        ASSERT_LT(static_cast<std::size_t>(c.index), table.size()) << "table index " << c.index;
        for (const auto& w : Entry(table, c.index)) EXPECT_EQ(Letters(w), c.letters) << c.index << " " << w;
    }
}

}  // namespace table_test
