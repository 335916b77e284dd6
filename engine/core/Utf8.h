#pragma once
// The project's UTF-8 codec (on utfcpp), with one rule for bad input: each byte that does
// not start a valid sequence, and each code point that cannot be encoded, becomes U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = U'\uFFFD';

    static bool IsValid(std::string_view text);
    // Code points of `text`; a malformed byte counts as one U+FFFD.
    static std::u32string CodePoints(std::string_view text);
    // Each code point of `text` as its own UTF-8 text, in order; a malformed byte is one U+FFFD.
    static std::vector<std::string> Characters(std::string_view text);
    // Appends `cp` encoded; a surrogate or a value past U+10FFFF is appended as U+FFFD.
    static void Append(std::string& out, char32_t cp);
    static std::string FromCodePoints(std::u32string_view codePoints);
    // `text` as it may be shown on a terminal: each control character (C0, DEL, C1) and each
    // malformed byte is written as \xHH, a backslash as \\; the rest is kept.
    static std::string Printable(std::string_view text);
    // UTF-16 units as UTF-8; a surrogate without its partner becomes U+FFFD.
    static std::string FromUtf16(std::u16string_view units);

    Utf8() = delete;
};

}  // namespace engine
