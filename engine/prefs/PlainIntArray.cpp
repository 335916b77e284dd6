/*
 * Saves an int array in the plain preferences as one length entry plus one entry per element, and
 * reads it back. The length decides how much Read looks at, so it is the entry that defines the
 * array.
 */
#include "engine/prefs/PlainIntArray.h"

#include "engine/core/Log.h"

#include <charconv>

namespace engine {

namespace {
constexpr std::string_view kLengthPrefix = "SavedArray:Int:L:";
// For the key "scores" the length is under SavedArray:Int:L:scores and the elements under
// SavedArray:Int:scores0, SavedArray:Int:scores1 and so on.
constexpr std::string_view kElementPrefix = "SavedArray:Int:";

void AppendDecimal(std::string& out, std::size_t value) {
    // A 64-bit value has at most 20 digits; to_chars adds no terminator, so the end pointer marks
    // the length.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    out.append(digits, end);
}
}  // namespace

std::string PlainIntArray::LengthKey(std::string_view key) {
    std::string out;
    out.reserve(kLengthPrefix.size() + key.size());
    out.append(kLengthPrefix).append(key);
    return out;
}

std::string PlainIntArray::ElementKey(std::string_view key, int index) {
    std::string out;
    out.reserve(kElementPrefix.size() + key.size() + 10);
    out.append(kElementPrefix).append(key);
    // A negative index is treated as 0.
    AppendDecimal(out, static_cast<std::size_t>(index < 0 ? 0 : index));
    return out;
}

void PlainIntArray::Write(PlainPrefs& plain, std::string_view key, std::span<const int> values) {
    // Elements left from a longer earlier array are not removed, but lie beyond the new length and
    // are not read.
    plain.SetInt(LengthKey(key), static_cast<int>(values.size()));
    std::string element = ElementKey(key, 0);
    // Index 0 adds exactly one digit, so dropping it leaves the stem. Each pass cuts back to it:
    // scores9, scores, scores10.
    element.pop_back();
    const std::size_t stem = element.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        element.resize(stem);
        AppendDecimal(element, static_cast<std::size_t>(i));
        plain.SetInt(element, values[i]);
    }
}

void PlainIntArray::Write(PreferenceStores& stores, std::string_view key, std::span<const int> values) {
    // Held until the inner Write returns, so it spans the length and all elements.
    PrefsTransaction scope(stores);
    Write(stores.Plain(), key, values);
}

std::vector<int> PlainIntArray::Read(PlainPrefs& plain, std::string_view key) {
    const int length = plain.GetInt(LengthKey(key), 0);
    // A missing length reads as 0, so an array never saved comes back empty.
    if (length <= 0) return {};
    // Must come before the vector is sized, or a damaged length could demand a huge allocation.
    if (length > kMaxLength) {
        Log::Warning("Preferences: the saved array " + std::string(key) + " claims " + std::to_string(length) +
                     " elements; it reads as empty.");
        return {};
    }
    std::vector<int> values(static_cast<std::size_t>(length), 0);
    std::string element = ElementKey(key, 0);
    element.pop_back();
    const std::size_t stem = element.size();
    for (int i = 0; i < length; ++i) {
        element.resize(stem);
        AppendDecimal(element, static_cast<std::size_t>(i));
        // A missing element becomes 0 and keeps its place: length 3 without element 1 might read
        // as 5, 0, 7.
        values[static_cast<std::size_t>(i)] = plain.GetInt(element, 0);
    }
    return values;
}

}  // namespace engine
