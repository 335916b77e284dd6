// The UTF-8 codec: what each malformed input becomes.

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

TEST(Utf8Test, DecodesAndReplacesEachBadByte) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a character pointer, so the row with a zero byte in the middle
        // keeps its full length.
        std::string text;
        std::u32string codePoints;
        bool valid;
    };
    const Case cases[] = {
        {"", U"", true},
        {"HÖR", U"HÖR", true},
        {"Язык : Pусский", U"Язык : Pусский", true},
        {"\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"A\xC3" "B", U"A\uFFFDB", false},                     // cut sequence inside
        {"\xE2\x82", U"\uFFFD\uFFFD", false},                   // cut at the end: each byte
        {"\x80" "A", U"\uFFFDA", false},                        // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD", false},                   // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},         // an encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past U+10FFFF
        {"a\0b"s, U"a\0b"s, true},
    };
    // One table feeds both functions: a text is reported invalid in just those rows where decoding
    // puts in a replacement.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::CodePoints(c.text), c.codePoints) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << ::testing::PrintToString(c.text);
    }
}

TEST(Utf8Test, EncodesAndReplacesWhatCannotBeEncoded) {
    EXPECT_EQ(Utf8::FromCodePoints(U"Mокко é \U0001F600"), "Mокко é \xF0\x9F\x98\x80");
    // A lone surrogate and a value past U+10FFFF each become U+FFFD, which is EF BF BD in UTF-8;
    // the x between them is untouched.
    EXPECT_EQ(Utf8::FromCodePoints(std::u32string{0xD800, U'x', 0x110000}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::FromUtf16(u"Kонтакт"), "Kонтакт");
    // The two halves of a surrogate pair join into one four-byte character.
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    // A high half before a letter, a low half alone and a high half at the end: three
    // replacements, and the letter survives.
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{0xD83D, u'a', 0xDE00, 0xD83D}),
              "\xEF\xBF\xBD" "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Test, SplitsIntoCharactersAndShowsWhatATerminalWouldObey) {
    EXPECT_EQ(Utf8::Characters("Dög日\xF0\x9F\x98\x80"), (std::vector<std::string>{"D", "ö", "g", "日", "\xF0\x9F\x98\x80"}));
    // Splitting replaces a cut byte, while Printable below keeps its value as an escape.
    EXPECT_EQ(Utf8::Characters("a\xC3"), (std::vector<std::string>{"a", "\xEF\xBF\xBD"}));
    // A backslash is doubled, since otherwise plain text such as \x41 would look like an escaped
    // byte.
    const std::pair<std::string, std::string> shown[] = {
        {"Välmöra 日本", "Välmöra 日本"},
        {"\x1B[2J\a\t", "\\x1B[2J\\x07\\x09"},
        {"\x7F\xC2\x9B" "1m", "\\x7F\\xC2\\x9B" "1m"},          // DEL and a C1 control
        {"a\xFF\xC3", "a\\xFF\\xC3"},                          // malformed bytes
        {"C:\\x41", "C:\\\\x41"},                              // a backslash stays told apart
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& [text, printable] : shown) EXPECT_EQ(Utf8::Printable(text), printable) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace engine
