/*
 * Computes board coordinates from word lengths and the GameParameters constants, holding no state
 * of its own. The slot grid is built in two passes: GetMacroPositions places one anchor per word,
 * then GetMicroPositionsList spreads that word's slots around it, and GetSlotsPositions joins the
 * two. CalculateValue supplies the spacing in each of these, for the answer row and for the tile
 * scatter, so changing it moves them all. GetLettersPos is the one random part: it draws and
 * redraws integer positions from the caller's generator.
 */
#include "Scripts/Logic/SlotsLettersPositionCalculator.h"

#include <cmath>
#include <cstdlib>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Utils.h"
#include "engine/services/Services.h"

using engine::Vec2;
using engine::Vec3;
using GP = GameParameters;

// Length 3 is the reference and gives maxValue itself; length 5 gives maxValue minus twice the
// coefficient, and length 2 gives maxValue plus the coefficient.
float SlotsLettersPositionCalculator::CalculateValue(int wordSize, float maxValue, float attenuationCoeff) {
    return maxValue - static_cast<float>(wordSize - 3) * attenuationCoeff;
}

std::vector<Vec3> SlotsLettersPositionCalculator::GetMacroPositions(int lettersCount, int wordsCount) {
    // Longer words make wider rows, so the grid drops from three columns to two and then one. This
    // order of tests relies on maxLetters3col being no greater than maxLetters2col.
    const int columns = lettersCount <= GP::maxLetters3col ? 3 : lettersCount <= GP::maxLetters2col ? 2 : 1;
    const int fullRows = wordsCount / columns;
    const int remainder = wordsCount % columns;
    const float dy = CalculateValue(lettersCount, GP::deltaYSlot, GP::deltaYSlotAttenuation);

    std::vector<Vec3> anchors;
    anchors.reserve(static_cast<std::size_t>(wordsCount > 0 ? wordsCount : 0));
    // The incomplete row takes the base height offsetGlobalY and is centred by itself, so two
    // leftover words use the two-column x even in a three-column grid.
    if (remainder == 1) {
        anchors.emplace_back(0.0f, GP::offsetGlobalY, 0.0f);
    } else if (remainder == 2) {
        anchors.emplace_back(-GP::x1on2, GP::offsetGlobalY, 0.0f);
        anchors.emplace_back(GP::x1on2, GP::offsetGlobalY, 0.0f);
    }
    // Full rows start one step up when an incomplete row already holds the base height. Seven
    // words in three columns give a lone anchor at k = 0 and full rows at k = 1 and 2; after the
    // reversal the lone one is word 6.
    const int first = remainder > 0 ? 1 : 0;
    for (int k = first; k < first + fullRows; ++k) {
        const float y = GP::offsetGlobalY + dy * static_cast<float>(k);
        if (columns == 3) {
            anchors.emplace_back(-GP::x1on3, y, 0.0f);
            anchors.emplace_back(0.0f, y, 0.0f);
            anchors.emplace_back(GP::x1on3, y, 0.0f);
        } else if (columns == 2) {
            anchors.emplace_back(-GP::x1on2, y, 0.0f);
            anchors.emplace_back(GP::x1on2, y, 0.0f);
        } else {
            anchors.emplace_back(0.0f, y, 0.0f);
        }
    }
    // Built bottom row first, right to left: reversed, word 0 is top left.
    return {anchors.rbegin(), anchors.rend()};
}

std::vector<Vec3> SlotsLettersPositionCalculator::GetMicroPositionsList(int lettersCount, Vec3 offset) {
    const float dx = CalculateValue(lettersCount, GP::deltaXSlot, GP::deltaXSlotAttenuation);
    std::vector<Vec3> slots;
    // Subtracting half the total span centres the row: four letters with dx 10 land at -15, -5, 5
    // and 15 from offset.x.
    for (int i = 0; i < lettersCount; ++i)
        slots.emplace_back(offset.x + dx * static_cast<float>(i) - dx * static_cast<float>(lettersCount - 1) * 0.5f,
                           offset.y, offset.z);
    return slots;
}

std::vector<std::vector<Vec3>> SlotsLettersPositionCalculator::GetSlotsPositions(int lettersCount, int wordsCount) {
    std::vector<std::vector<Vec3>> words;
    for (const Vec3& anchor : GetMacroPositions(lettersCount, wordsCount))
        words.push_back(GetMicroPositionsList(lettersCount, anchor));
    return words;
}

std::vector<Vec3> SlotsLettersPositionCalculator::GetRegisteredLettersPositions(int lg, float yOffset) {
    const float dx = CalculateValue(lg, GP::deltaXSlot, GP::deltaXSlotAttenuation);
    const float step = GP::registeredCoeffCompareToSlot * dx;
    std::vector<Vec3> spots;
    for (int i = 0; i < lg; ++i)
        spots.emplace_back(step * static_cast<float>(i) - step * static_cast<float>(lg - 1) * 0.5f, yOffset, -1.0f);
    return spots;
}

std::vector<Vec2> SlotsLettersPositionCalculator::GetLettersPos(std::string_view word, engine::RandomSource& rnd,
                                                                float floatYMin) {
    // Counts code points, not bytes, so an accented letter stored in two bytes still gets one
    // tile.
    const int length = static_cast<int>(Utils::CodePoints(word).size());
    std::vector<Vec2> accepted;
    if (length == 0) return accepted;
    const float spacingF = CalculateValue(length, GP::deltaLetterPositioning, GP::deltaLetterPositioningAttenuation);
    const int spacing = static_cast<int>(spacingF);
    const int minY = static_cast<int>(std::trunc(floatYMin)) + spacing;
    const float p = spacingF;

    accepted.reserve(static_cast<std::size_t>(length));
    bool failed = false;
    for (int c = 0; c < length; ++c) {
        int x = rnd.Range(GP::xMin, GP::xMax);
        int y = rnd.Range(minY, GP::yMax);
        // Redraws this character until it clears the tiles placed before it. Two tiles conflict
        // just when they are closer than p on both axes; with p at 100, a gap of 30 in x and 120
        // in y is accepted.
        for (int checks = 1;; ++checks) {
            bool conflict = false;
            for (const Vec2& other : accepted)
                if (std::fabs(static_cast<float>(x) - other.x) < p && std::fabs(static_cast<float>(y) - other.y) < p) {
                    conflict = true;
                    break;
                }
            // Ends the redraws for this character alone; the outer loop goes on, but the failed
            // flag makes the whole scatter be discarded below.
            if (checks >= kMaxChecks) {
                DebugMe::Instance().LogMe("bug evite");
                failed = true;
                break;
            }
            if (!conflict) break;
            x = rnd.Range(GP::xMin, GP::xMax);
            y = rnd.Range(minY, GP::yMax);
        }
        accepted.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    if (!failed) return accepted;

    // Works on a copy, so shuffling and resizing leave the shared list of fixed spots unchanged.
    std::vector<Vec2> fallback = GP::randomPositionsSOS;
    Utils::Shuffle(fallback);
    Utils::Resize(fallback, length, Vec2{0, 0});
    return fallback;
}
