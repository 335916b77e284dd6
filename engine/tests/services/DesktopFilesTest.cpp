/*
 * Checks how the user's desktop folder is found, which names may be used inside it, and how text
 * lines travel to and from its files. The content tests work in a TempDesktopFiles folder: they
 * write through the object and read raw bytes with testing::ReadAll, or plant raw bytes with
 * testing::WriteAll and read through the object, so a mistake shared by writer and reader cannot
 * hide. The name rule and the folder lookup are static functions, driven from tables of inputs and
 * expected results.
 */
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "engine/core/Log.h"
#include "engine/services/FolderDesktopFiles.h"
#include "engine/services/TempDesktopFiles.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

TEST(DesktopFiles, OnlyPlainFileNamesAreAccepted) {
    // Two dots inside a longer name are accepted, as in "a..b.txt", but ".." itself is not.
    // Backslash and newline are refused although POSIX allows both in a file name.
    const std::pair<const char*, bool> cases[] = {
        {"levels.txt", true},     {"levelsOutput.txt", true}, {"a..b.txt", true}, {".hidden", true},
        {"", false},              {".", false},               {"..", false},      {"../levels.txt", false},
        {"sub/levels.txt", false}, {"/etc/passwd", false},     {"..\\x", false},   {"a\nb", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(FolderDesktopFiles::IsPlainFileName(name), ok) << name;
}

TEST(DesktopFiles, RefusedNamesTouchNothingOutsideTheFolder) {
    TempFolder root;
    // Desktop sits one level below the temp root, so "../escape.txt" would land in the root, where
    // the check below can look for it.
    std::filesystem::create_directory(root.path() / "Desktop");
    FolderDesktopFiles files(root.path() / "Desktop");
    MemoryLogSink log;
    ScopedLogSink scope(log);
    EXPECT_FALSE(files.WriteLines("../escape.txt", {"x"}));
    EXPECT_FALSE(files.OpenForWriting("/tmp/escape.txt"));
    // This path leads back into the same folder and is still refused: the name is judged by its
    // form, not by where it resolves.
    EXPECT_FALSE(files.ReadLines("../Desktop/levels.txt"));
    EXPECT_FALSE(std::filesystem::exists(root.path() / "escape.txt"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(DesktopFiles, WrittenLinesReadBackAndAFileIsEmptiedFirst) {
    TempDesktopFiles files;
    // If the second write appended, these three lines would stand ahead of the new ones and both
    // comparisons below would fail.
    ASSERT_TRUE(files.WriteLines("levelsOutput.txt", {"old", "old", "old"}));
    const Lines lines = {"new string[]{\"HELM\",\"LEHM\",\"MEHL\"},", "", "Größe\tÉté"};
    ASSERT_TRUE(files.WriteLines("levelsOutput.txt", lines));
    EXPECT_EQ(files.ReadLines("levelsOutput.txt"), lines);
    // The raw bytes show that every line, the last one included, ends in a single "\n" and that no
    // byte order mark is put in front.
    EXPECT_EQ(testing::ReadAll(files.folder() / "levelsOutput.txt"),
              "new string[]{\"HELM\",\"LEHM\",\"MEHL\"},\n\nGröße\tÉté\n");
    // No file and an empty file are different results: the first gives no value, the second a list
    // without lines.
    EXPECT_FALSE(files.ReadLines("levels.txt")) << "a missing file reads as none";
    ASSERT_TRUE(files.WriteLines("empty.txt", {}));
    EXPECT_EQ(files.ReadLines("empty.txt"), Lines{});
}

TEST(DesktopFiles, EachLineReachesTheFileAsItIsWritten) {
    TempDesktopFiles files;
    testing::WriteAll(files.folder() / "levelsOutput.txt", "stale\n");
    auto writer = files.OpenForWriting("levelsOutput.txt");
    ASSERT_TRUE(writer);
    // Opening alone already empties the file, before any line is written.
    EXPECT_EQ(testing::ReadAll(files.folder() / "levelsOutput.txt"), "");
    ASSERT_TRUE(writer->WriteLine("one"));
    // The writer is still open here, so a line held in a buffer until its destruction would be
    // missing.
    EXPECT_EQ(testing::ReadAll(files.folder() / "levelsOutput.txt"), "one\n");
    ASSERT_TRUE(writer->WriteLine("two"));
    EXPECT_EQ(files.ReadLines("levelsOutput.txt"), (Lines{"one", "two"}));
}

TEST(DesktopFiles, LineEndsAndByteOrderMarks) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, where a plain literal would end at the first one. In
    // "a\r\r\nb" the first "\r" ends "a" and the "\r\n" after it counts as one end, which leaves
    // one empty line between. The UTF-32LE mark begins with the UTF-16LE mark, so the longer one
    // has to be recognised first.
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"HELM\tLEHM\t\tMEHL\n", {"HELM\tLEHM\t\tMEHL"}},
        {"\xEF\xBB\xBFHELM\tLEHM", {"HELM\tLEHM"}},
        {"\xFF\xFE" "H\0\xE9\0\n\0b\0"s, {"H\xC3\xA9", "b"}},              // UTF-16LE
        {"\xFE\xFF" "\0H\0\xE9\0\r\0\n"s, {"H\xC3\xA9"}},                 // UTF-16BE
        {"\xFF\xFE" "\x3D\xD8\x00\xDE"s, {"\xF0\x9F\x98\x80"}},           // surrogate pair
        {"\xFF\xFE\0\0" "A\0\0\0\n\0\0\0"s, {"A"}},                       // UTF-32LE
        {"\xFF\xFE" "\x3D\xD8" "A\0"s, {"\xEF\xBF\xBD" "A"}},                   // lone high surrogate
        {"\xFE\xFF" "\xDE\x00\0B"s, {"\xEF\xBF\xBD" "B"}},                     // lone low surrogate
        {"\0\0\xFE\xFF" "\0\x11\0\0" "\0\0\0C"s, {"\xEF\xBF\xBD" "C"}},           // past U+10FFFF
    };
    TempDesktopFiles files;
    for (const auto& [bytes, expected] : cases) {
        testing::WriteAll(files.folder() / "levels.txt", bytes);
        EXPECT_EQ(files.ReadLines("levels.txt"), expected) << ::testing::PrintToString(bytes);
    }
}

TEST(DesktopFiles, TheUserDesktopFolderComesFromUserDirs) {
    TempFolder home;
    const std::string h = home.path().string();
    std::filesystem::create_directories(home.path() / ".config");
    std::filesystem::create_directories(home.path() / "xdg");
    struct Case {
        std::string userDirs;  // empty: no file
        bool useXdgConfigHome;
        std::string expected;
    };
    // A value that is neither absolute nor starts with exactly $HOME/ falls back to Desktop under
    // the home folder; "$HOMEX/x" shows that a longer variable name does not match.
    const Case cases[] = {
        {"", false, h + "/Desktop"},
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", false, h + "/Bureau"},
        {"XDG_DESKTOP_DIR=\"/srv/desk top\"\n", false, "/srv/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", false, h},
        {"  XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", true, h + "/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"relative/path\"\n", false, h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEX/x\"\n", false, h + "/Desktop"},
        {"#XDG_DESKTOP_DIR=\"/nope\"\n", false, h + "/Desktop"},
    };
    for (const auto& c : cases) {
        const auto configDir = c.useXdgConfigHome ? home.path() / "xdg" : home.path() / ".config";
        // Both places are cleared, or a file from an earlier case could answer for this one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(home.path() / ".config" / "user-dirs.dirs");
        std::filesystem::remove(home.path() / "xdg" / "user-dirs.dirs");
        if (!c.userDirs.empty()) testing::WriteAll(configDir / "user-dirs.dirs", c.userDirs);
        const std::string xdg = (home.path() / "xdg").string();
        // Stands in for the process environment, with null for an unset variable. The returned
        // pointers belong to h and xdg, which outlive the call.
        const auto env = [&](const char* name) -> const char* {
            if (std::string(name) == "HOME") return h.c_str();
            if (std::string(name) == "XDG_CONFIG_HOME" && c.useXdgConfigHome) return xdg.c_str();
            return nullptr;
        };
        EXPECT_EQ(FolderDesktopFiles::UserDesktopFolder(env), std::filesystem::path(c.expected)) << c.userDirs;
    }
}

TEST(DesktopFiles, TheTempFolderGoesAwayWithItsObject) {
    std::filesystem::path folder;
    {
        TempDesktopFiles files;
        folder = files.folder();
        // With a file inside, the folder can only vanish if its contents are removed too.
        ASSERT_TRUE(files.WriteLines("levels.txt", {"a"}));
        EXPECT_TRUE(std::filesystem::exists(folder / "levels.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace engine
