/*
 * Hands the builder for the `nl` byte text to the shared registry during static initialization;
 * the accessor fetches the table back under the same language index.
 */
#include "Scripts/Parameters/NLlevels.h"

#include <cstddef>

#include "Scripts/Parameters/LevelText.h"

namespace levelText {
extern const unsigned char nl[];
extern const std::size_t nlSize;
}  // namespace levelText

namespace {
const bool registered = LevelTables::Register(NLlevels::kLanguageIndex, &NLlevels::Build);
}  // namespace

const LevelTable& NLlevels::levelConfigArray() { return LevelTables::Get(kLanguageIndex); }

LevelTable NLlevels::Build() { return LevelText::Parse(LevelText::View(levelText::nl, levelText::nlSize), "nl"); }
