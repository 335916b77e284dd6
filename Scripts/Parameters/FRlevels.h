#pragma once
// The French level table (language index 3): 2219 word sets, built from the embedded text on first use.

#include "Scripts/Parameters/LevelTables.h"

class FRlevels {
public:
    static constexpr int kLanguageIndex = 3;

    // The table; the first call builds it, every later call returns the same object.
    static const LevelTable& levelConfigArray();

    // Builds a fresh table from the embedded text; the registry calls it once.
    static LevelTable Build();
};
