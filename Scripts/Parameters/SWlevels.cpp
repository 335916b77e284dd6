/*
 * Registers a parser for the `sv` bytes at static initialization, for later look-up by index; the
 * data label is "sv" although the class says SW.
 */
#include "Scripts/Parameters/SWlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char sv[];
extern const std::size_t svSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(SWlevels::kLanguageIndex, &SWlevels::Build);
}  // namespace

const LevelTable& SWlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable SWlevels::Build() { return LevelText::Parse(LevelText::View(levelText::sv, levelText::svSize), "sv"); }
