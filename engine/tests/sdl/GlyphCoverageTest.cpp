// The interface font has a glyph of its own for every character the game can show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Utf8.h"
#include "engine/sdl/FontLocator.h"
#include "engine/tests/support/DefaultFont.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(VELMORA_TEST_ASSETS).parent_path().parent_path().parent_path(); }

class GlyphCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font_.Open(&error)) << error;
    }
    bool Provided(char32_t c) const { return font_.Provides(c); }

    engine_test::DefaultFont font_;
};

TEST_F(GlyphCoverageTest, FontCoversTheScriptsOfTheTenLanguages) {
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x0020, 0x007E},  // Basic Latin
        {0x00A0, 0x00FF},  // Latin-1
        {0x0100, 0x017F},  // Latin Extended-A
        {0x0400, 0x045F},  // Cyrillic
    };
    std::ostringstream missing;
    for (auto [first, last] : ranges)
        for (char32_t c = first; c <= last; ++c)
            if (!Provided(c)) missing << " U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(missing.str(), "");
}

TEST_F(GlyphCoverageTest, EveryCharacterOfTheGameTextsHasAGlyph) {
    // Level tables and interface texts, wherever they are kept as data: labels written into
    // scenes and templates count too.
    std::vector<fs::path> files;
    const fs::path root = SourceRoot();
    for (const char* folder : {"data/levels", "data/texts", "data/localization", "assets/Scenes", "assets/Templates"}) {
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".txt" || entry.path().extension() == ".json"))
                files.push_back(entry.path());
    }
    std::error_code ec;
    if (fs::is_directory(root / "Scripts", ec))
        for (const auto& entry : fs::recursive_directory_iterator(root / "Scripts"))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("Localization", 0) == 0)
                files.push_back(entry.path());
    if (files.empty()) GTEST_SKIP() << "no level tables or interface texts yet";
    // The interface texts: one file for each of the ten languages.
    if (fs::is_directory(root / "data/texts", ec)) {
        std::set<std::string> texts;
        for (const fs::path& file : files)
            if (file.parent_path() == root / "data/texts") texts.insert(file.filename().string());
        EXPECT_EQ(texts, (std::set<std::string>{"de.json", "en.json", "es.json", "fr.json", "it.json", "sv.json",
                                                "pt.json", "ru.json", "nl.json", "no.json"}));
    }

    std::map<char32_t, std::string> missing;  // character -> first file that uses it
    std::size_t checked = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::set<char32_t> seen;
        for (char32_t c : Utf8::CodePoints(content.str())) {
            if (c < 0x20 || !seen.insert(c).second) continue;  // tabs and line ends
            ++checked;
            if (c == 0xFFFD)
                missing.emplace(c, file.string() + " (not UTF-8)");
            else if (!Provided(c))
                missing.emplace(c, file.string());
        }
    }
    EXPECT_GT(checked, 0u);
    for (const auto& [c, file] : missing)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " of " << file << " is not in the font";
}

TEST(FontLocatorTest, FindsTheDefaultFontAndChecksAFileGivenInstead) {
    std::string error;
    const auto found = FontLocator::Resolve("", &error);
    ASSERT_TRUE(found) << error;
    EXPECT_TRUE(fs::is_regular_file(*found));
    EXPECT_NE(found->find("DejaVuSans"), std::string::npos) << *found;

    EXPECT_EQ(FontLocator::Resolve(*found), found);
    error.clear();
    EXPECT_FALSE(FontLocator::Resolve("/no/such/font.ttf", &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    // fontconfig offers a substitute for any name; an unknown family is not taken for it.
    EXPECT_FALSE(FontLocator::FindFamily("No Such Family Velmora"));
}

}  // namespace
}  // namespace engine
