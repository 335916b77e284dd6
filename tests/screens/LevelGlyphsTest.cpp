// Every language has its level table, and the game's font draws every character of every word.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Parameters/InterfaceTexts.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "engine/core/Utf8.h"
#include "engine/tests/support/DefaultFont.h"

namespace {

// Language indexes whose table has not landed yet; each leaves the list when it does.
const std::set<int> kTablesToCome = {};

std::string Name(int language) {
    // The bounds-checked at() throws for an index outside the code list. The "(language N)" part
    // is also what the last test searches for, so a change of this format must be made there too.
    return std::string(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(language))) + " (language " +
           std::to_string(language) + ")";
}

class LevelGlyphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font_.Open(&error)) << error;
    }

    // Asks the font once per character and keeps the answer: emplace adds a provisional false only
    // for a new character, and the font then settles it. U+FFFD, the Unicode replacement
    // character, counts as undrawable even if the font has a glyph for it.
    bool Drawn(char32_t c) {
        auto [it, fresh] = drawn_.emplace(c, false);
        if (fresh) it->second = c != 0xFFFD && font_.Provides(c);
        return it->second;
    }

    // One line per fault: a language without its table (or with one it should not have yet), a
    // table of the wrong size, and per table each character the font cannot draw, at its first index.
    std::vector<std::string> Faults(const std::set<int>& toCome) {
        std::vector<std::string> faults;
        for (int language = 0; language < InterfaceTexts::kLanguageCount; ++language) {
            // A listed language is skipped either way, so it gives at most one fault and its words
            // are not scanned.
            if (toCome.count(language)) {
                if (LevelTables::Has(language))
                    faults.push_back("table " + Name(language) + " has landed: take it off kTablesToCome");
                continue;
            }
            if (!LevelTables::Has(language)) {
                faults.push_back("no level table for " + Name(language));
                continue;
            }
            // A wrong size does not stop the scan below: the words that are there are still
            // checked.
            const LevelTable& table = LevelsParameters::GetDatabaseWords(language);
            if (table.size() != static_cast<std::size_t>(LevelsParameters::tableSize))
                faults.push_back("table " + Name(language) + ": " + std::to_string(table.size()) + " entries");
            // Starts afresh for each table, so a character missing from the font is told once per
            // language, while drawn_ keeps the font's answers across tables.
            std::set<char32_t> reported;
            for (std::size_t t = 0; t < table.size(); ++t)
                for (const auto& word : table[t])
                    for (char32_t c : engine::Utf8::CodePoints(word)) {
                        // The order matters: only undrawable characters reach the insert, which
                        // fails when this table has already reported the character.
                        if (Drawn(c) || !reported.insert(c).second) continue;
                        std::ostringstream line;
                        // The index is written before std::hex, so it stays decimal. The cast
                        // makes the stream print the character's number, as in U+10FFFD.
                        line << "table " << Name(language) << ", index " << t << ": \"" << word << "\" holds U+" << std::hex
                             << std::uppercase << static_cast<unsigned>(c) << ", which the font cannot draw";
                        faults.push_back(line.str());
                    }
        }
        return faults;
    }

    engine_test::DefaultFont font_;
    std::map<char32_t, bool> drawn_;
};

TEST_F(LevelGlyphsTest, EveryLanguageHasATableTheFontDraws) {
    // ADD_FAILURE does not end the test, so one run lists every fault.
    for (const auto& fault : Faults(kTablesToCome)) ADD_FAILURE() << fault;
}

LevelTable TableWithUndrawable() {
    // The indexes set below are not bounds-checked, so tableSize must stay above 2000.
    LevelTable table(static_cast<std::size_t>(LevelsParameters::tableSize), WordSet{"ÅRE", "ÆRE"});
    table[1437] = {"ÅR\U0010FFFDE", "\U0010FFFDÅRE"};
    table[2000] = {"ЁЖ\U0010FFFD", "Ж\U0010FFFDЁ"};  // the same character again: told once
    return table;
}

LevelTable ShortTable() { return LevelTable(12, WordSet{"ACT", "CAT"}); }

TEST_F(LevelGlyphsTest, NamesTheTableAndIndexOfEachFault) {
    struct Case {
        const char* what;
        int language;
        LevelTables::Builder builder;
        std::set<int> toCome;
        std::vector<std::string> faults;
    };
    // A null builder stands for a language without a table.
    const std::vector<Case> cases = {
        {"an undrawable character", 9, &TableWithUndrawable, kTablesToCome,
         {"table no (language 9), index 1437: \"ÅR\U0010FFFDE\" holds U+10FFFD, which the font cannot draw"}},
        {"a missing table", 5, nullptr, kTablesToCome, {"no level table for sv (language 5)"}},
        {"a table of the wrong size", 8, &ShortTable, kTablesToCome, {"table nl (language 8): 12 entries"}},
        {"a table still listed as to come", 8, &ShortTable, {3, 4, 6, 8},
         {"table nl (language 8) has landed: take it off kTablesToCome"}},
    };
    for (const auto& c : cases) {
        LevelTables::ScopedOverride override(c.language, c.builder);
        std::vector<std::string> faults;
        // Keeps the overridden language's faults only. With {3, 4, 6, 8} listed as to come,
        // whatever is said of 3, 4 and 6 is dropped here.
        for (const auto& f : Faults(c.toCome))
            if (f.find("(language " + std::to_string(c.language) + ")") != std::string::npos) faults.push_back(f);
        EXPECT_EQ(faults, c.faults) << c.what;
    }
}

}  // namespace
