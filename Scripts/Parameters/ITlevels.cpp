/*
 * Registers the Italian builder during static initialisation; this stores just a function pointer,
 * and the embedded text is parsed when Build is called.
 */
#include "Scripts/Parameters/ITlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char it[];
extern const std::size_t itSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(ITlevels::kLanguageIndex, &ITlevels::Build);
}  // namespace

const LevelTable& ITlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable ITlevels::Build() { return LevelText::Parse(LevelText::View(levelText::it, levelText::itSize), "it"); }
