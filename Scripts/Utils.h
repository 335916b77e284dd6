#pragma once
// Small functions the screens share: shuffles and resize in place, the letter map between two
// anagrams, and the device's locale code.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class Utils {
public:
    // Permutes `colors` in place (n draws for n colours) and returns that same array.
    static std::vector<engine::Color>& ShuffleArray(std::vector<engine::Color>& colors);

    // For each character position p of `w2`, the position in `w1` of the same character's
    // matching occurrence, or 99; one entry per character of `w1`. Words are UTF-8 and count
    // code points; positions of `w2` beyond the length of `w1` have no entry.
    static std::vector<int> ArrayLettersOrderWords(std::string_view w1, std::string_view w2);

    // Permutes `ts` in place, logging each draw.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        const int n = static_cast<int>(ts.size());
        if (n < 2) return;
        for (int j = 0; j < n - 1; ++j) {
            const int r = Draw(j, n);
            LogDraw(r);
            std::swap(ts[static_cast<std::size_t>(j)], ts[static_cast<std::size_t>(r)]);
        }
    }

    // Cuts or extends `list` to `size` items in place; new items are copies of `element`.
    template <class T>
    static void Resize(std::vector<T>& list, int size, const T& element) {
        if (size < 0) throw std::invalid_argument("Resize to a negative size " + std::to_string(size));
        const auto wanted = static_cast<std::size_t>(size);
        if (wanted < list.size()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(wanted), list.end());
        } else if (wanted > list.size()) {
            if (list.capacity() < wanted) list.reserve(wanted);
            list.insert(list.end(), wanted - list.size(), element);
        }
    }

    // Language code, "_", country code of the device's locale; "" when the system gives none.
    static std::string GetLocaleCode();

    // The code points of a UTF-8 word (a malformed byte counts as one U+FFFD).
    static std::u32string CodePoints(std::string_view utf8);

    Utils() = delete;

private:
    static int Draw(int minInclusive, int maxExclusive);
    static void LogDraw(int r);
};
