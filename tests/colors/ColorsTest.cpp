// Colour schemes on the headless backend: the level schemes, the menu and surprise schemes
// written to the shared materials, the surprise letter palette and the draw that never repeats
// the scheme shown last, across surprise levels and restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"

namespace {

using colorsList = GameParameters::colorsList;
using engine::Color;

// Runs the colour manager on a headless platform and compares what it returns, writes to materials
// and saves with literal colour values. The fixture starts a platform before each test, and a test
// may start another one on the same data folder to play a restart. The saved "lastColor" is what
// links one run to the next: a level draw writes it, and the following draw must avoid the scheme
// it names. Seeds are fixed, so the random draws come out the same at each run.
Color Hex(const char* hex) { return ColorsManager::HexToColor(hex); }

// Exact float equality works here because expected and actual colours come from the same
// conversion of a byte to a fraction.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::string Show(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}
// Arguments are evaluated a second time for the message when the check fails, so they should have
// no side effects.
#define EXPECT_COLOR(actual, expected) EXPECT_PRED2(Same, actual, expected) << Show(actual) << " vs " << Show(expected)

// The materials that take one flat tint in "_NewColor"; with LinearGradient, which has a top and a
// bottom colour, they make up the six that a scheme colours.
const char* const kTinted[] = {"Materials/CluesUI", "Materials/CluesBackgroundUI", "Materials/ResetUI",
                               "Materials/SlotUI", "Materials/SlotClueUI"};

class ColorsTest : public ::testing::Test {
protected:
    void Start(const std::string& assets, std::uint32_t seed = 12345) {
        // The old platform has to go first. Assigning the new one directly would build it while
        // the old one was still alive on the same data folder.
        platform_.reset();
        engine::HeadlessOptions options = engine::HeadlessOptionsWithPrefs(assets);
        options.dataDirectory = data_->path();
        options.services.seed = seed;
        platform_ = std::make_unique<engine::HeadlessPlatform>(std::move(options));
    }
    void SetUp() override { Start(VELMORA_ASSETS_DIR); }

    ColorsManager& Colors() { return ColorsManager::Instance(); }
    // The checks rely on getting the very material the manager wrote to; a separate copy would
    // still show the colours from its file.
    std::shared_ptr<engine::Material> Material(const char* path) {
        return platform_->engine().resources().LoadMaterial(path);
    }
    // The fallback text tells a key that was never written from one that holds a name.
    std::string LastColor() { return platform_->prefs()->Secure().GetString("lastColor", "<absent>"); }

    // The saves, kept across restarts.
    std::unique_ptr<engine::TempFolder> data_ = std::make_unique<engine::TempFolder>("velmora-colors-");
    // Declared after the data folder so that it is destroyed before it, members being destroyed in
    // reverse order.
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

TEST_F(ColorsTest, EachLevelSchemeIsItsRow) {
    struct Row {
        colorsList member;
        const char *up, *down, *highlight;
    };
    const Row rows[] = {
        {colorsList::teal, "009688", "4DB6AC", "004d40"},       {colorsList::red, "C62828", "fd716e", "b71c1c"},
        {colorsList::pink, "C2185B", "f46293", "880e4f"},       {colorsList::orange, "F57C00", "FFA726", "E65100"},
        {colorsList::lime, "9E9D24", "CDDC39", "827717"},       {colorsList::lightGreen, "558B2F", "8BC34A", "33691E"},
        {colorsList::lightBlue, "0288D1", "29B6F6", "01579B"},  {colorsList::indigo, "3F51B5", "7986CB", "1A237E"},
        {colorsList::green, "388E3C", "66BB6A", "1B5E20"},      {colorsList::deepPurple, "5E35B1", "9575CD", "311B92"},
        {colorsList::deepOrange, "D84315", "fa7950", "BF360C"}, {colorsList::cyan, "00ACC1", "51cede", "006064"},
        {colorsList::coca, "c25206", "ea8c4d", "7f3225"},       {colorsList::brown, "6a3726", "906354", "3E2723"},
        {colorsList::amber, "FFA000", "FFCA28", "9a6302"},
    };
    ColorsManager& colors = Colors();
    // The table below has 15 rows as well, so a scheme added to the dictionary fails here until it
    // gets its row.
    ASSERT_EQ(colors.colorsDictionary.size(), 15u);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(GameParameters::NameOf(row.member)));
        const ColorsManager::ColorSet set = colors.GetColorScheme(row.member);
        EXPECT_COLOR(set.gradientUp, Hex(row.up));
        EXPECT_COLOR(set.gradientDown, Hex(row.down));
        EXPECT_COLOR(set.highlight, Hex(row.highlight));
    }
    // Worked out without HexToColor, so a mistake in the conversion can't hide on both sides:
    // 009688 is 0, 0x96 = 150 and 0x88 = 136.
    EXPECT_COLOR(colors.GetColorScheme(colorsList::teal).gradientUp, Color(0, 150 / 255.0f, 136 / 255.0f, 1));
}

TEST_F(ColorsTest, ApplyingASchemeColoursTheSixMaterialsAndTheLetters) {
    struct Case {
        const char* name;
        // A pointer to the member function, so that one loop can run different schemes through the
        // same checks.
        void (ColorsManager::*apply)();
        Color top, bottom, tint, letters;
    };
    // The menu comes back after the surprise to show that a scheme overwrites everything the
    // previous one set, the white letters included.
    const Case cases[] = {
        {"menu", &ColorsManager::ApplyMenuColor, Hex("956340"), Hex("B58564"), Hex("5D4037"), Hex("5D4037")},
        {"surprise", &ColorsManager::ApplySurpriseColor, Hex("97633D"), Hex("B68564"), Hex("62472A"), Color::White()},
        {"menu again", &ColorsManager::ApplyMenuColor, Hex("956340"), Hex("B58564"), Hex("5D4037"), Hex("5D4037")},
    };
    ColorsManager& colors = Colors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (colors.*c.apply)();
        EXPECT_COLOR(Material("Materials/LinearGradient")->GetColor("_TopColor"), c.top);
        EXPECT_COLOR(Material("Materials/LinearGradient")->GetColor("_BottomColor"), c.bottom);
        for (const char* path : kTinted) EXPECT_COLOR(Material(path)->GetColor("_NewColor"), c.tint) << path;
        EXPECT_COLOR(colors.hlColor, c.letters);
        EXPECT_COLOR(colors.GetHighlightColor(), c.letters);
    }
    EXPECT_EQ(LastColor(), "<absent>");  // neither scheme draws nor saves a level scheme

    // A level scheme: the drawn row everywhere.
    colors.ApplyRandomColor();
    // ApplyRandomColor returns nothing used here; colorChosen tells which row it drew.
    const ColorsManager::ColorSet drawn = colors.GetColorScheme(colors.colorChosen);
    EXPECT_COLOR(Material("Materials/LinearGradient")->GetColor("_TopColor"), drawn.gradientUp);
    EXPECT_COLOR(Material("Materials/LinearGradient")->GetColor("_BottomColor"), drawn.gradientDown);
    for (const char* path : kTinted) EXPECT_COLOR(Material(path)->GetColor("_NewColor"), drawn.highlight) << path;
    EXPECT_COLOR(colors.hlColor, drawn.highlight);
}

// The manager is never asked for in this test, so the colours read here come from the material
// files and not from a scheme applied at run time.
TEST_F(ColorsTest, TheMaterialFilesStartInTheMenuScheme) {
    const auto gradient = Material("Materials/LinearGradient");
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->shader, "gradient");
    EXPECT_COLOR(gradient->GetColor("_TopColor", Color::Clear()), Hex("956340"));
    EXPECT_COLOR(gradient->GetColor("_BottomColor", Color::Clear()), Hex("B58564"));
    for (const char* path : kTinted) {
        const auto material = Material(path);
        ASSERT_TRUE(material) << path;
        EXPECT_EQ(material->shader, "tinted") << path;
        EXPECT_COLOR(material->GetColor("_NewColor", Color::Clear()), Hex("5D4037")) << path;
    }
    EXPECT_TRUE(platform_->log().Lines().empty());
}

TEST_F(ColorsTest, TheFirstDrawSavesTheDrawnMembersName) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The platform is shut down before its data folder is replaced. The new folder has no
        // saved name, so each seed makes a true first draw.
        platform_.reset();
        data_ = std::make_unique<engine::TempFolder>("velmora-colors-");
        Start(VELMORA_ASSETS_DIR, seed);
        ASSERT_EQ(LastColor(), "<absent>");
        ColorsManager& colors = Colors();
        const ColorsManager::ColorSet set = colors.GetRandomColor();
        EXPECT_EQ(LastColor(), GameParameters::NameOf(colors.colorChosen));
        // Read back through the save manager too, so that writing and loading agree on the key and
        // the form of the name.
        EXPECT_EQ(SaveManager::Instance().LoadLastColor(), GameParameters::NameOf(colors.colorChosen));
        EXPECT_COLOR(set.gradientUp, colors.GetColorScheme(colors.colorChosen).gradientUp);
    }
    // The saved form is the member's name as declared.
    SaveManager::Instance().SaveLastColor(colorsList::lightBlue);
    EXPECT_EQ(LastColor(), "lightBlue");
}

TEST_F(ColorsTest, SurpriseLetterColoursAreTheFirstPaletteColoursShuffled) {
    const char* palette[] = {"E35B52", "9BB828", "F5B41A", "AB7491", "66ADB3", "EC7929", "3F5771",
                             "EB6969", "BABF43", "EFB360", "9789C6", "90B7A5", "D47B2B"};
    // Turns a colour into a list of floats, which has the ordering that std::sort and std::set
    // need.
    auto key = [](Color c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
    // 0 and 1 are the lengths with a single possible order, and 13 uses the whole palette.
    for (int length : {0, 1, 3, 8, 13}) {
        SCOPED_TRACE(length);
        std::set<std::vector<std::vector<float>>> orders;
        for (int draw = 0; draw < 40; ++draw) {
            const std::vector<Color> colors = Colors().GetSurpriseLetterColors(length);
            ASSERT_EQ(colors.size(), static_cast<std::size_t>(length));
            std::vector<std::vector<float>> got, want;
            for (Color c : colors) got.push_back(key(c));
            // The expected colours are the first ones of the palette: length 3 must give E35B52,
            // 9BB828 and F5B41A in some order, and no other.
            for (int i = 0; i < length; ++i) want.push_back(key(Hex(palette[i])));
            // Recorded before the sort below, which would make all orders look alike.
            orders.insert(got);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        }
        // A new order at each set-up.
        EXPECT_EQ(orders.size() > 1, length > 1);
    }
}

TEST_F(ColorsTest, LevelSchemesNeverRepeatBackToBackAcrossSurprisesAndRestarts) {
    // Plans the run apart from the game's own random draws. The standard fixes the output of
    // mt19937, so the same sequence of restarts and surprises is played everywhere.
    std::mt19937 plan(2024);
    std::set<int> seen;
    // Matches no scheme, so the first draw has nothing to differ from.
    int previous = -1;
    int restarts = 0, surprises = 0;
    for (int setUp = 0; setUp < 2000; ++setUp) {
        const int roll = static_cast<int>(plan() % 100);
        // Out of 100 rolls, 0 to 2 restart and then go on to a level draw, 3 to 14 show a
        // surprise, and the rest just draw a level. The draw after a restart can avoid the
        // previous scheme through the saved name alone.
        if (roll < 3) {
            Start(VELMORA_ASSETS_DIR, static_cast<std::uint32_t>(plan()));
            ++restarts;
        }
        // Fetched anew at each pass, because a restart destroys the platform and the manager with
        // it.
        ColorsManager& colors = Colors();
        colors.ApplyMenuColor();  // every scene load
        if (roll >= 3 && roll < 15) {
            colors.ApplySurpriseColor();
            colors.GetSurpriseLetterColors(7);
            ++surprises;
            // Leaves previous as it was: the next level draw is held against the last level
            // scheme, however many surprises come between.
            continue;
        }
        colors.ApplyRandomColor();
        const int drawn = static_cast<int>(colors.colorChosen);
        ASSERT_NE(drawn, previous) << "set-up " << setUp;
        EXPECT_EQ(LastColor(), GameParameters::NameOf(colors.colorChosen));
        previous = drawn;
        seen.insert(drawn);
    }
    // About 60 restarts and 240 surprises are expected in 2000 passes; the low bounds just make
    // sure that both paths were really taken.
    EXPECT_GT(restarts, 20);
    EXPECT_GT(surprises, 100);
    EXPECT_EQ(seen.size(), 15u);
}

TEST_F(ColorsTest, AnUnknownSavedNameExcludesNothing) {
    platform_->prefs()->Secure().SetString("lastColor", "mauve");
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Written again before each draw, since a draw saves its own name over it; otherwise the
        // unknown name would be met once and the other draws would exclude a real scheme.
        platform_->prefs()->Secure().SetString("lastColor", "mauve");
        Colors().GetRandomColor();
        seen.insert(static_cast<int>(Colors().colorChosen));
    }
    // Had the unknown name been taken for some member, that scheme would be missing from the set.
    EXPECT_EQ(seen.size(), 15u);
}

TEST_F(ColorsTest, ManyInstanceCallsBuildAndLoadOnce) {
    ColorsManager& first = Colors();
    EXPECT_EQ(first.gameObject().name(), "ColorsManager");
    EXPECT_TRUE(first.gameObject().persistent());
    // Marks that a second Init would overwrite.
    first.colorsDictionary[colorsList::amber].highlight = Color::Black();
    const auto gradient = first.bg;
    // A second mark, on the loaded materials: loading them again would put the gradient back into
    // bg. The real one is kept aside and restored below.
    first.bg = first.Slot;
    for (int i = 0; i < 99; ++i) ASSERT_EQ(&Colors(), &first);
    EXPECT_COLOR(first.colorsDictionary.at(colorsList::amber).highlight, Color::Black());
    EXPECT_EQ(first.bg, first.Slot);
    first.bg = gradient;
    // The repeated calls must not have left extra managers behind in the engine.
    EXPECT_EQ(platform_->engine().FindObjectsOfType<ColorsManager>().size(), 1u);
    EXPECT_TRUE(platform_->log().Lines().empty());
}

TEST_F(ColorsTest, AManagerPlacedInASceneSetsItselfUpOnItsFirstFrame) {
    engine::TempFolder assets("velmora-colors-assets-");
    const std::filesystem::path real = VELMORA_ASSETS_DIR;
    // The temporary assets need the real materials too, or the manager would have none to load.
    for (const auto& entry : std::filesystem::directory_iterator(real / "Materials")) {
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        assets.Write("Materials/" + entry.path().filename().string(), content.str());
    }
    assets.Write("Scenes/placed.json", R"({"objects":[{"name":"colours","components":[{"type":"ColorsManager"}]}]})");
    assets.Write("Scenes/next.json", R"({"objects":[]})");
    Start(assets.path().string());
    platform_->StartScene("placed");
    // Looked up directly and not through Colors(), so that the frame stepped below is what sets
    // the manager up.
    ColorsManager* placed = platform_->engine().FindObjectOfType<ColorsManager>();
    ASSERT_NE(placed, nullptr);
    // Placing the component in a scene is not enough: its dictionary stays empty until the first
    // frame has run.
    EXPECT_TRUE(placed->colorsDictionary.empty());
    platform_->driver().StepFrames(1);
    EXPECT_EQ(placed->colorsDictionary.size(), 15u);
    EXPECT_TRUE(placed->bg);
    EXPECT_TRUE(placed->gameObject().persistent());
    // The next scene holds no manager, so the placed one must survive the change, and Instance
    // must find it instead of creating another.
    platform_->StartScene("next");
    EXPECT_EQ(&Colors(), placed);
    EXPECT_EQ(platform_->engine().FindObjectsOfType<ColorsManager>().size(), 1u);
}

TEST_F(ColorsTest, AMissingMaterialIsNamedOnceAndTheOthersAreColoured) {
    engine::TempFolder assets("velmora-colors-assets-");
    const std::filesystem::path real = VELMORA_ASSETS_DIR;
    // Five of the six materials; SlotUI is left out.
    for (const char* name : {"LinearGradient", "CluesUI", "CluesBackgroundUI", "ResetUI", "SlotClueUI"}) {
        std::ifstream in(real / "Materials" / (std::string(name) + ".json"));
        std::stringstream content;
        content << in.rdbuf();
        assets.Write("Materials/" + std::string(name) + ".json", content.str());
    }
    Start(assets.path().string());
    ColorsManager& colors = Colors();
    EXPECT_FALSE(colors.Slot);
    // Nine schemes are applied over the three rounds, each of which meets the missing material; a
    // report per use would show up in the count below.
    for (int i = 0; i < 3; ++i) {
        colors.ApplySurpriseColor();
        colors.ApplyRandomColor();
        colors.ApplyMenuColor();
        Colors();
    }
    // Ends on the surprise scheme because its tint, 62472A, differs from the 5D4037 that the files
    // start with. Finding it proves that the remaining materials were coloured after the failed
    // load.
    colors.ApplySurpriseColor();
    for (const char* path : {"Materials/CluesUI", "Materials/CluesBackgroundUI", "Materials/ResetUI", "Materials/SlotClueUI"})
        EXPECT_COLOR(Material(path)->GetColor("_NewColor"), Hex("62472A")) << path;
    EXPECT_COLOR(Material("Materials/LinearGradient")->GetColor("_TopColor"), Hex("97633D"));
    std::size_t named = 0;
    for (const auto& line : platform_->log().Lines())
        if (line.text.find("Materials/SlotUI") != std::string::npos) ++named;
    EXPECT_EQ(named, 1u);
    // The total over the whole log, so the missing material may not cause a second error that
    // leaves out its path.
    EXPECT_EQ(platform_->log().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
