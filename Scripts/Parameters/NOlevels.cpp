/*
 * Ties the `no` byte text to a language index: static initialization registers the parser, and the
 * accessor asks the registry for the table under that index.
 */
#include "Scripts/Parameters/NOlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char no[];
extern const std::size_t noSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(NOlevels::kLanguageIndex, &NOlevels::Build);
}  // namespace

const LevelTable& NOlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable NOlevels::Build() { return LevelText::Parse(LevelText::View(levelText::no, levelText::noSize), "no"); }
