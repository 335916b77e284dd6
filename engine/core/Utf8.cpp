/*
 * Converts text between UTF-8, UTF-32 and UTF-16, replacing what cannot be decoded or encoded
 * instead of failing. The decoding loops step through the bytes with utfcpp and treat its
 * exception as one bad byte, then resume at the next. Append is the shared encoder behind
 * Characters and FromCodePoints, so both replace the same values. No state is kept between calls.
 */
#include "engine/core/Utf8.h"

#include <utf8.h>

namespace engine {

namespace {

bool Encodable(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

bool Utf8::IsValid(std::string_view text) { return utf8::is_valid(text); }

std::u32string Utf8::CodePoints(std::string_view text) {
    if (utf8::is_valid(text)) return utf8::utf8to32(text);
    std::u32string out;
    // Enough for the worst case, as each pass takes at least one byte and adds one code point.
    out.reserve(text.size());
    auto at = text.begin();
    while (at != text.end()) {
        // Decoding advances a copy, so `at` still marks the failed byte when next throws. The
        // bytes 41 FF 42 give A, U+FFFD, B; a cut-off E2 82 at the end gives two U+FFFD.
        auto next = at;
        try {
            out.push_back(static_cast<char32_t>(utf8::next(next, text.end())));
            at = next;
        } catch (const utf8::exception&) {
            out.push_back(kReplacement);
            ++at;
        }
    }
    return out;
}

std::vector<std::string> Utf8::Characters(std::string_view text) {
    std::vector<std::string> out;
    for (char32_t cp : CodePoints(text)) {
        out.emplace_back();
        Append(out.back(), cp);
    }
    return out;
}

std::string Utf8::Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](std::string_view bytes) {
        for (char c : bytes) {
            // Where char is signed, a byte such as 0xFF would be negative and index outside kHex.
            const auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    };
    auto at = text.begin();
    while (at != text.end()) {
        auto next = at;
        char32_t cp = 0;
        try {
            cp = static_cast<char32_t>(utf8::next(next, text.end()));
        } catch (const utf8::exception&) {
            escape(std::string_view(&*at, 1));
            ++at;
            continue;
        }
        const std::string_view bytes(&*at, static_cast<std::size_t>(next - at));
        // The test is on the code point but the escape is per byte: U+0085 is stored as C2 85 and
        // comes out as \xC2\x85. Doubling the backslash keeps a literal \x41 in the text distinct
        // from an escape.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
            escape(bytes);
        else if (cp == '\\')
            out += "\\\\";
        else
            out += bytes;
        at = next;
    }
    return out;
}

// The check comes first because utf8::append throws on a code point it cannot encode.
void Utf8::Append(std::string& out, char32_t cp) { utf8::append(Encodable(cp) ? cp : kReplacement, out); }

std::string Utf8::FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

std::string Utf8::FromUtf16(std::u16string_view units) {
    // utfcpp refuses a lone surrogate outright; it is one U+FFFD here, the rest is kept.
    std::u16string paired(units);
    for (std::size_t i = 0; i < paired.size(); ++i) {
        // A full pair is stepped over as a whole, so its low half is not taken for a lone one.
        // D83D DE00 stays, while D83D 0041 becomes FFFD 0041; U+FFFD fits one unit, so the length
        // is unchanged.
        if (IsHighSurrogate(paired[i]) && i + 1 < paired.size() && IsLowSurrogate(paired[i + 1]))
            ++i;
        else if (IsHighSurrogate(paired[i]) || IsLowSurrogate(paired[i]))
            paired[i] = static_cast<char16_t>(kReplacement);
    }
    return utf8::utf16to8(paired);
}

}  // namespace engine
