#pragma once
// An int array in the plain store: one int entry for the length, one per element.
//   "SavedArray:Int:L:" + key  -> n
//   "SavedArray:Int:" + key + i -> element i (decimal i, no separator)

#include "engine/prefs/PreferenceStores.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlainIntArray {
public:
    // A stored length above this is damage, not an array: it reads as empty.
    static constexpr int kMaxLength = 1 << 16;

    static std::string LengthKey(std::string_view key);
    static std::string ElementKey(std::string_view key, int index);

    // Length first, then the elements in order; stale elements past the new length stay.
    static void Write(PlainPrefs& plain, std::string_view key, std::span<const int> values);
    // The same inside one transaction scope, so the array is never seen half written.
    static void Write(PreferenceStores& stores, std::string_view key, std::span<const int> values);
    // Absent length: empty; absent element: 0; negative or oversized length: empty.
    static std::vector<int> Read(PlainPrefs& plain, std::string_view key);
};

}  // namespace engine
