/*
 * Registers a builder that parses the embedded "de" text into a level table.
 */
#include "Scripts/Parameters/ALlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char de[];
extern const std::size_t deSize;
}  // namespace levelText

namespace {
// Never read: its initialiser puts Build in the registry, where levelConfigArray looks.
const bool registered = LevelTables::Register(ALlevels::kLanguageIndex, &ALlevels::Build);
}  // namespace

const LevelTable& ALlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable ALlevels::Build() { return LevelText::Parse(LevelText::View(levelText::de, levelText::deSize), "de"); }
