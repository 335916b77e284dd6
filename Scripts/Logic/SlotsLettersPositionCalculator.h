#pragma once
// Where the board's pieces go: the slot grid of the level's words, the answer row, the scattered
// start positions of the tiles, and the one linear rule by which sizes shrink with word length.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RandomSource;
}

class SlotsLettersPositionCalculator {
public:
    // maxValue - (wordSize - 3) * attenuationCoeff.
    static float CalculateValue(int wordSize, float maxValue, float attenuationCoeff);
    // One anchor per word (the centre of its slot row), word 0 first.
    static std::vector<engine::Vec3> GetMacroPositions(int lettersCount, int wordsCount);
    // The slot centres of one word, centred on `offset`.
    static std::vector<engine::Vec3> GetMicroPositionsList(int lettersCount, engine::Vec3 offset);
    static std::vector<std::vector<engine::Vec3>> GetSlotsPositions(int lettersCount, int wordsCount);
    // The answer-row spots at height yOffset, centred on x 0, z -1.
    static std::vector<engine::Vec3> GetRegisteredLettersPositions(int lg, float yOffset);
    // One start position per character (UTF-8 code point) of `word`, at least the tile spacing
    // apart on one axis; a crowded board falls back to a shuffled cut of the fixed spots.
    static std::vector<engine::Vec2> GetLettersPos(std::string_view word, engine::RandomSource& rnd, float floatYMin);

    // Checks of one character after which the scatter gives up.
    static constexpr int kMaxChecks = 100001;

    SlotsLettersPositionCalculator() = delete;
};
