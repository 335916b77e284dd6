/*
 * Registers a parser for the `pt` bytes before the accessor is needed; the text and its label say
 * "pt" although the class name starts with PO.
 */
#include "Scripts/Parameters/POlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char pt[];
extern const std::size_t ptSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(POlevels::kLanguageIndex, &POlevels::Build);
}  // namespace

const LevelTable& POlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable POlevels::Build() { return LevelText::Parse(LevelText::View(levelText::pt, levelText::ptSize), "pt"); }
