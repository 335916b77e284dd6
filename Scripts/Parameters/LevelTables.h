#pragma once
// The ten level tables by language index. Each language's table registers its builder
// here from its own source file; the table is built on first use and kept for the run.

#include <string>
#include <vector>

// The words of one level: UTF-8, one length in code points, anagrams of one another.
using WordSet = std::vector<std::string>;
// 2219 word sets by table index.
using LevelTable = std::vector<WordSet>;

class LevelTables {
public:
    using Builder = LevelTable (*)();

    // Returns true so that a table can register itself from a static initialiser.
    static bool Register(int languageIndex, Builder builder);

    // The table of a language, built once. A language with no table gives an empty table and a logged error.
    static const LevelTable& Get(int languageIndex);

    static bool Has(int languageIndex);

    // A new table from the language's registered builder, neither kept nor counted (for
    // benchmarks); empty when the language has none.
    static LevelTable BuildFresh(int languageIndex);

    // For tests: a language's builder replaced until the scope ends, then the registered one
    // put back; the table cached by either is dropped both times, so each is built afresh.
    class ScopedOverride {
    public:
        ScopedOverride(int languageIndex, Builder builder);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        int languageIndex_;
        Builder previous_;
    };

    // How many times this run has built the language's table: 0 before its first use, then 1.
    static int BuildCount(int languageIndex);
};
