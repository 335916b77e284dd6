/*
 * Connects the embedded "en" level text to the table registry.
 */
#include "Scripts/Parameters/ENlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char en[];
extern const std::size_t enSize;
}  // namespace levelText

namespace {
// The variable exists for its initialiser, which registers Build under this language's index
// during static initialisation.
const bool registered = LevelTables::Register(ENlevels::kLanguageIndex, &ENlevels::Build);
}  // namespace

const LevelTable& ENlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable ENlevels::Build() { return LevelText::Parse(LevelText::View(levelText::en, levelText::enSize), "en"); }
