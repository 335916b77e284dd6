/*
 * Connects the `ru` bytes to the level registry through a static initializer; registration and
 * look-up must use the same index, so both take kLanguageIndex.
 */
#include "Scripts/Parameters/RUlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char ru[];
extern const std::size_t ruSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(RUlevels::kLanguageIndex, &RUlevels::Build);
}  // namespace

const LevelTable& RUlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable RUlevels::Build() { return LevelText::Parse(LevelText::View(levelText::ru, levelText::ruSize), "ru"); }
