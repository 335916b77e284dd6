/*
 * Turns TAB-separated lines into source text through one shared driver, Generate, which reads the
 * input, opens the output, splits each line and writes what a callback returns for it.
 * GenerateVMCup and GenerateVM differ in that callback: the first treats all fields as words, the
 * second takes field 0 as a difficulty and also tallies it. Both build their word lists with
 * WordList, which trims, checks and quotes. Word reports go to one callback and failures to
 * another, so a suspicious word does not stop a run but a malformed line does.
 */
#include "Scripts/CookingCodeLevelStrings.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/services/Services.h"

void CookingCodeLevelStrings::BindMethods(engine::MethodTable<CookingCodeLevelStrings>&) {}
ENGINE_REGISTER_SCRIPT(CookingCodeLevelStrings);

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// WordList puts a comma before each word, so its raw result starts with one: ,"AB","CD" becomes
// "AB","CD". Commas inside a word are kept, since the quotes stand between them and the ends of
// the list.
std::string StripCommas(const std::string& list) {
    const std::size_t begin = list.find_first_not_of(',');
    if (begin == std::string::npos) return {};
    const std::size_t end = list.find_last_not_of(',');
    return list.substr(begin, end - begin + 1);
}

// The input lines, or none (with a message) when the file cannot be read.
std::optional<std::vector<std::string>> ReadInput(engine::DesktopFiles& files, const CookingCodeLevelStrings::Report& fail) {
    auto lines = files.ReadLines(CookingCodeLevelStrings::kInputFile);
    if (!lines)
        fail(std::string("cannot read ") + CookingCodeLevelStrings::kInputFile + ": nothing written, " +
             CookingCodeLevelStrings::kOutputFile + " left as it was");
    return lines;
}

// Runs `lineOf` over every input line and writes its results; stops at a line of fewer than
// two fields, since skipping it would shift every later table index.
bool Generate(engine::DesktopFiles& files, const CookingCodeLevelStrings::Report& fail,
              const std::function<std::string(const std::vector<std::string>&)>& lineOf) {
    // The input is read before the output is opened, so a run without input returns with the
    // output file untouched.
    auto lines = ReadInput(files, fail);
    if (!lines) return false;
    std::unique_ptr<engine::TextLineWriter> out = files.OpenForWriting(CookingCodeLevelStrings::kOutputFile);
    if (!out) {
        fail(std::string("cannot write ") + CookingCodeLevelStrings::kOutputFile);
        return false;
    }
    for (std::size_t n = 0; n < lines->size(); ++n) {
        const std::vector<std::string> fields = CookingCodeLevelStrings::SplitFields((*lines)[n]);
        // SplitFields yields at least one field, so fewer than two means that the line has no TAB.
        // An empty line is accepted in last place only; anywhere else it is an error.
        if (fields.size() < 2) {
            // A blank last line is the end of the file, not a level.
            if (n + 1 == lines->size() && (*lines)[n].empty()) break;
            fail("line " + std::to_string(n + 1) + " of " + CookingCodeLevelStrings::kInputFile +
                 " has fewer than two fields (words are separated by TAB): stopped there");
            return false;
        }
        if (!out->WriteLine(lineOf(fields))) {
            fail(std::string("writing ") + CookingCodeLevelStrings::kOutputFile + " failed at line " +
                 std::to_string(n + 1));
            return false;
        }
    }
    return true;
}

CookingCodeLevelStrings::Report DebugLog() {
    return [](const std::string& message) { engine::Log::Info(message); };
}
CookingCodeLevelStrings::Report ErrorLog() {
    return [](const std::string& message) { engine::Log::Error(message); };
}

}  // namespace

// Gives one field more than there are TABs, and keeps empty ones: "a", TAB, TAB, "b" yields "a",
// "" and "b", and an empty line yields one empty field.
std::vector<std::string> CookingCodeLevelStrings::SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

std::string CookingCodeLevelStrings::Trim(std::string_view text) {
    // White space is tested on code points, not bytes. The byte A0 also ends the UTF-8 form of "à"
    // (C3 A0), so a byte test for the no-break space would cut letters apart.
    const std::u32string cps = engine::Utf8::CodePoints(text);
    std::size_t begin = 0, end = cps.size();
    while (begin < end && IsWhiteSpace(cps[begin])) ++begin;
    while (end > begin && IsWhiteSpace(cps[end - 1])) --end;
    return engine::Utf8::FromCodePoints(std::u32string_view(cps).substr(begin, end - begin));
}

// Counts code points, so an accent stored as a separate combining mark adds one to the length.
std::size_t CookingCodeLevelStrings::CodePointLength(std::string_view text) {
    return engine::Utf8::CodePoints(text).size();
}

std::string CookingCodeLevelStrings::Quoted(std::string_view word) {
    std::string out = "\"";
    // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all above 7F
    // and can equal neither a quote nor a backslash.
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes value only on success. "+7" and " 12 " are accepted; "", "-", "7a" and "1 2" are not. The
// digits are checked before strtol because strtol would stop quietly at the first foreign
// character.
bool CookingCodeLevelStrings::ParseDifficulty(std::string_view field, long& value) {
    std::string text = Trim(field);
    if (text.empty()) return false;
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    // errno reports what does not fit a long. Where long has 64 bits, 3000000000 passes strtol
    // without an error, and the comparisons reject it as outside the 32-bit range.
    if (errno != 0 || parsed > 2147483647L || parsed < -2147483648L) return false;
    value = parsed;
    return true;
}

// A word whose length differs from the reference is reported but still listed; an empty one is
// left out. The caller's reference serves for the first field, and from then on each field is
// measured against the one before it. With a starting reference of 4, lengths 4, 5, 5 give one
// report and 4, 5, 4 give two.
std::string CookingCodeLevelStrings::WordList(const std::vector<std::string>& fields, std::size_t first,
                                              std::size_t referenceLength, const Report& log) {
    std::string list;
    for (std::size_t i = first; i < fields.size(); ++i) {
        const std::string w = Trim(fields[i]);
        const std::size_t length = CodePointLength(w);
        if (!w.empty() && length != referenceLength) log("Erreur de mot sur : " + w);
        if (!w.empty()) list += "," + Quoted(w);
        referenceLength = CodePointLength(fields[i]);
    }
    return StripCommas(list);
}

bool CookingCodeLevelStrings::GenerateVMCup(engine::DesktopFiles& files, const Report& log, const Report& fail) {
    return Generate(files, fail, [&](const std::vector<std::string>& fields) {
        // Generate has already refused lines of fewer than two fields, so fields[1] exists here
        // and in GenerateVM. The fields AB and CD come out as new string[]{"AB","CD"}, with the
        // closing comma.
        const std::size_t reference = CodePointLength(Trim(fields[1]));
        return "new string[]{" + WordList(fields, 0, reference, log) + "},";
    });
}

bool CookingCodeLevelStrings::GenerateVM(engine::DesktopFiles& files, const Report& log, const Report& fail) {
    // counts runs parallel to kValues: counts[k] is the number of lines whose difficulty is
    // kValues[k]. A value added here needs both array sizes raised.
    constexpr std::array<int, 18> kValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 51, 52, 53, 54, 55, 56, 57, 58, 59};
    std::array<int, 18> counts{};
    const bool ok = Generate(files, fail, [&](const std::vector<std::string>& fields) {
        const std::size_t reference = CodePointLength(fields[1]);
        // Field 0 is copied as it stands, without parsing: 3, AB, CD becomes new levelConfig (3,
        // new string[]{"AB","CD"}), and a difficulty that does not parse or is not in kValues
        // still gets its line, but no count.
        const std::string line =
            "new levelConfig (" + fields[0] + ", new string[]{" + WordList(fields, 1, reference, log) + "}),";
        long value = 0;
        if (ParseDifficulty(fields[0], value))
            for (std::size_t k = 0; k < kValues.size(); ++k)
                if (kValues[k] == value) ++counts[k];
        return line;
    });
    // The tally is reported only after a complete run, and it goes to the log rather than the
    // output file, in the form "c1 : 4,c2 : 0".
    if (!ok) return false;
    std::string summary;
    for (std::size_t k = 0; k < kValues.size(); ++k)
        summary += (k == 0 ? "c" : ",c") + std::to_string(kValues[k]) + " : " + std::to_string(counts[k]);
    log(summary);
    return true;
}

bool CookingCodeLevelStrings::GenerateVMCup() {
    engine::DesktopFiles* files = engine().services().desktop.get();
    if (!files) {
        engine::Log::Error("no desktop folder service");
        return false;
    }
    return GenerateVMCup(*files, DebugLog(), ErrorLog());
}

bool CookingCodeLevelStrings::GenerateVM() {
    engine::DesktopFiles* files = engine().services().desktop.get();
    if (!files) {
        engine::Log::Error("no desktop folder service");
        return false;
    }
    return GenerateVM(*files, DebugLog(), ErrorLog());
}
