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
    out.reserve(text.size());
    auto at = text.begin();
    while (at != text.end()) {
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
        if (IsHighSurrogate(paired[i]) && i + 1 < paired.size() && IsLowSurrogate(paired[i + 1]))
            ++i;
        else if (IsHighSurrogate(paired[i]) || IsLowSurrogate(paired[i]))
            paired[i] = static_cast<char16_t>(kReplacement);
    }
    return utf8::utf16to8(paired);
}

}  // namespace engine
