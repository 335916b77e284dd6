/*
 * Supplies the "es" level table by parsing its embedded text.
 */
#include "Scripts/Parameters/ESlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char es[];
extern const std::size_t esSize;
}  // namespace levelText

namespace {
// Registration happens as this initialiser runs; levelConfigArray then asks for the same index.
const bool registered = LevelTables::Register(ESlevels::kLanguageIndex, &ESlevels::Build);
}  // namespace

const LevelTable& ESlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable ESlevels::Build() { return LevelText::Parse(LevelText::View(levelText::es, levelText::esSize), "es"); }
