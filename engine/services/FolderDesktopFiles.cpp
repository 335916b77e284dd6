/*
 * Reads and writes text files in a single folder. Reading and writing both go through PathOf,
 * which refuses names that are not plain before anything is opened. ReadLines then takes the whole
 * file as bytes, DecodeText turns them into UTF-8 and SplitLines cuts them up; writing hands out a
 * line writer that owns its open stream. UserDesktopFolder is separate from this and only finds a
 * folder that can be given to the constructor.
 */
#include "engine/services/FolderDesktopFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

class FileLineWriter final : public TextLineWriter {
public:
    explicit FileLineWriter(std::ofstream out) : out_(std::move(out)) {}
    bool WriteLine(const std::string& line) override {
        // A stream that has failed stays failed, so after one error the later lines are refused
        // too.
        if (!out_) return false;
        // Each line goes through at once, so a later failure keeps the lines before it.
        out_ << line << '\n' << std::flush;
        return static_cast<bool>(out_);
    }

private:
    std::ofstream out_;
};

// Code units of the byte order given, as UTF-8; an odd byte at the end is dropped.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the
        // other half. Little-endian 41 00 becomes 0x0041, "A".
        units.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0)));
    }
    return Utf8::FromUtf16(units);
}

// Works in whole groups of four bytes, so one to three left over at the end are dropped.
std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::u32string codePoints;
    codePoints.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
            // Bytes are taken most significant first: indexes 0 to 3 for big-endian, 3 down to 0
            // for little-endian.
            const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(bigEndian ? k : 3 - k)]);
            cp = cp << 8 | b;
        }
        codePoints.push_back(cp);
    }
    return Utf8::FromCodePoints(codePoints);
}

std::string HomeFolder(const FolderDesktopFiles::GetEnv& getEnv) {
    const char* home = getEnv ? getEnv("HOME") : std::getenv("HOME");
    if (home && *home) return home;
    // A supplied environment without HOME means no home at all; the password database is consulted
    // only for the real process environment.
    if (getEnv) return {};
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

FolderDesktopFiles::FolderDesktopFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Bytes from 0x80 up are accepted, so names in UTF-8 pass, as do spaces.
bool FolderDesktopFiles::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::filesystem::path FolderDesktopFiles::UserDesktopFolder(const GetEnv& getEnv) {
    const std::string home = HomeFolder(getEnv);
    const char* configHome = getEnv ? getEnv("XDG_CONFIG_HOME") : std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is ignored in favour of .config under the home folder.
    if (configHome && *configHome && configHome[0] == '/')
        config = configHome;
    else if (!home.empty())
        config = std::filesystem::path(home) / ".config";

    if (!config.empty()) {
        // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop" or XDG_DESKTOP_DIR="/abs/path".
        std::ifstream in(config / "user-dirs.dirs");
        std::string line;
        while (std::getline(in, line)) {
            const std::string_view key = "XDG_DESKTOP_DIR=\"";
            const auto start = line.find_first_not_of(" \t");
            // Only blanks may come before the key, so a line commented out with "#" does not
            // match.
            if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
            const auto open = start + key.size();
            const auto close = line.find('"', open);
            if (close == std::string::npos) continue;
            const std::string value = line.substr(open, close - open);
            // "$HOME" has to be the whole first part of the path; "$HOMES/x" is not expanded.
            if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
                if (home.empty()) continue;
                // Skips the slash at index 5 as well, because appending a path that starts with a
                // slash would replace the home folder. "$HOME/Desktop" leaves "Desktop", and
                // "$HOME/" leaves nothing and gives the home folder itself.
                const std::string rest = value.size() > 6 ? value.substr(6) : std::string();
                return rest.empty() ? std::filesystem::path(home) : std::filesystem::path(home) / rest;
            }
            if (!value.empty() && value[0] == '/') return value;
        }
    }
    // With no home known the result is relative, so it depends on the working directory.
    if (home.empty()) return std::filesystem::path("Desktop");
    return std::filesystem::path(home) / "Desktop";
}

std::string FolderDesktopFiles::DecodeText(std::string_view bytes) {
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it has to be tested first. The
    // sv suffix keeps the zero bytes, at which a plain C string would end.
    if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (starts("\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (starts("\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    // Without a mark the bytes are passed on unchanged, whatever their encoding.
    return std::string(bytes);
}

// Accepts "\n", "\r" and "\r\n", even mixed. "a\r\n\nb\n" gives "a", "" and "b": empty lines in
// between are kept, but a final break adds none.
std::vector<std::string> FolderDesktopFiles::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::optional<std::filesystem::path> FolderDesktopFiles::PathOf(const std::string& fileName) const {
    if (!IsPlainFileName(fileName)) {
        Log::Error("refused desktop file name \"" + fileName + "\": only a plain file name is allowed");
        return std::nullopt;
    }
    return folder_ / fileName;
}

std::optional<std::vector<std::string>> FolderDesktopFiles::ReadLines(const std::string& fileName) {
    const auto path = PathOf(fileName);
    if (!path) return std::nullopt;
    // Binary mode leaves marks and line breaks untouched for DecodeText and SplitLines.
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty list, which callers can tell from the nullopt of a file that
    // did not open.
    return SplitLines(DecodeText(bytes.str()));
}

std::unique_ptr<TextLineWriter> FolderDesktopFiles::OpenForWriting(const std::string& fileName) {
    const auto path = PathOf(fileName);
    if (!path) return nullptr;
    // Truncation happens on opening, so the old contents are gone even if no line is ever written.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("could not write " + path->string());
        return nullptr;
    }
    return std::make_unique<FileLineWriter>(std::move(out));
}

// Stops at the first failed line, leaving the earlier ones in the file. An empty list still
// creates or empties the file and returns true.
bool FolderDesktopFiles::WriteLines(const std::string& fileName, const std::vector<std::string>& lines) {
    auto writer = OpenForWriting(fileName);
    if (!writer) return false;
    for (const auto& line : lines)
        if (!writer->WriteLine(line)) return false;
    return true;
}

}  // namespace engine
