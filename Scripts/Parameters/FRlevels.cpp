/*
 * Makes the "fr" level table available through the shared registry.
 */
#include "Scripts/Parameters/FRlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char fr[];
extern const std::size_t frSize;
}  // namespace levelText

namespace {
// Only the side effect matters: Build is registered under index 3, the key levelConfigArray uses.
const bool registered = LevelTables::Register(FRlevels::kLanguageIndex, &FRlevels::Build);
}  // namespace

const LevelTable& FRlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable FRlevels::Build() { return LevelText::Parse(LevelText::View(levelText::fr, levelText::frSize), "fr"); }
