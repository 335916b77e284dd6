#pragma once
// The Italian level table (language index 4): 2219 word sets, built from the embedded text on first use.

#include "Scripts/Parameters/LevelTables.h"

class ITlevels {
public:
    static constexpr int kLanguageIndex = 4;

    // The table; the first call builds it, every later call returns the same object.
    static const LevelTable& levelConfigArray();

    // Builds a fresh table from the embedded text; the registry calls it once.
    static LevelTable Build();
};
