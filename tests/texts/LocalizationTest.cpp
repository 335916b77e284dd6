// The localization manager driving a small fixture scene on the headless backend: labels filled
// by object name in the saved language, look-ups and random praise.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/ui/Text.h"

namespace {

using engine::TextKind;

// The JSON is joined without escaping, so names and texts must not hold quotes or backslashes.
std::string Label(const std::string& name, const std::string& kind, const std::string& text, bool active = true) {
    return "{\"name\":\"" + name + "\",\"active\":" + (active ? "true" : "false") + ",\"components\":[{\"type\":\"" +
           kind + "\",\"text\":\"" + text + "\"}]}";
}

// Plain and rich labels under one canvas: key-named ones, a name that is no key, a hidden one.
std::string FixtureScene() {
    const std::string labels[] = {
        Label("settingsLang", "Text", "before"),
        Label("panelCoffeeText", "Text", "before"),
        Label("day1text", "Text", "before"),
        Label("coffee3", "Text", "before"),
        Label("score", "Text", "before"),
        Label("settingsTitle", "Text", "before", false),
    };
    // Two names repeat those of plain labels, so a test must ask for a label by name and kind
    // together. "Settingslang" differs from the key only in its capitals.
    const std::string rich[] = {
        Label("settingsLang", "RichText", "before"),
        Label("panelCoffeeText", "RichText", "before"),
        Label("Settingslang", "RichText", "before"),
    };
    std::string plain, richChildren;
    // The comma goes before each label except the first, as JSON allows none at the end of a list.
    for (const std::string& l : labels) plain += (plain.empty() ? "" : ",") + l;
    for (const std::string& l : rich) richChildren += (richChildren.empty() ? "" : ",") + l;
    // The rich labels sit one level deeper than the plain ones, so a pass must go down through
    // nested objects to fill them.
    return R"({"objects":[{"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
        {"name":"Canvas","components":[{"type":"Canvas"}],"children":[)" +
           plain + R"(,{"name":"richGroup","children":[)" + richChildren + "]}]}]}";
}

// Each test gets its own asset folder and platform, with the fixture scene started and no language
// saved. Labels begin as "before", so a label that still reads so was not touched.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        // Both scene files are written before the platform is made on the folder and asked to
        // start one.
        assets_.Write("Scenes/fixture.json", FixtureScene());
        assets_.Write("Scenes/empty.json", R"({"objects":[]})");
        platform_ = std::make_unique<engine::HeadlessPlatform>(engine::HeadlessOptionsWithPrefs(assets_.path().string()));
        platform_->StartScene("fixture");
    }

    engine::Engine& engine() { return platform_->engine(); }
    // Writes the preference directly, past the manager and the play state, so tests can set any
    // number, even one outside the ten languages.
    void SaveLang(int lang) { platform_->prefs()->Plain().SetInt("Lang", lang); }
    LocalizationManager& Manager() { return LocalizationManager::Instance(); }

    // The label of the given kind on the first object of that name, shown or not.
    engine::Text& LabelOf(const std::string& name, TextKind kind) {
        // Objects of the loaded scene are searched before those kept across loads, so a scene
        // label wins over a lasting one of the same name and kind.
        for (const auto& root : engine().sceneRoots())
            if (engine::Text* t = Find(*root, name, kind)) return *t;
        for (const auto& root : engine().persistentRoots())
            if (engine::Text* t = Find(*root, name, kind)) return *t;
        // The exception fails the test with the missing name, so callers get a reference without
        // checking for null.
        throw std::runtime_error("no label " + name);
    }
    std::string Plain(const std::string& name) { return LabelOf(name, TextKind::Plain).text; }
    std::string Rich(const std::string& name) { return LabelOf(name, TextKind::Rich).text; }

    engine::TempFolder assets_{"velmora-texts-"};
    // Declared after the folder and therefore destroyed before it, while the assets still exist.
    std::unique_ptr<engine::HeadlessPlatform> platform_;

private:
    // Searches depth first, the object before its children. A name match of the wrong kind does
    // not end the search, which is how the rich "settingsLang" is found although the plain one
    // comes earlier. Hidden objects are not skipped.
    static engine::Text* Find(engine::GameObject& object, const std::string& name, TextKind kind) {
        if (object.name() == name)
            if (auto* t = object.GetComponent<engine::Text>(); t && t->kind == kind) return t;
        for (const auto& child : object.children())
            if (engine::Text* t = Find(*child, name, kind)) return t;
        return nullptr;
    }
};

TEST_F(LocalizationTest, APassFillsTheShownKeyNamedLabelsInTheSavedLanguage) {
    struct Case {
        int lang;
        std::string settingsPlain, settingsRich, day1, coffee3;
    };
    // The cases run on one scene without a reset, so from the second on a pass must replace text
    // that is already translated. This works only because labels are matched by object name and
    // not by what they show.
    const Case cases[] = {
        {1, "Language : English", "Language : ***", "Monday", "Mocha"},
        {7, "Язык : Pусский", "Язык : ***", "Понедельник", "Mокко"},
        {0, "Sprache : Deutsch", "Sprache : ***", "Montag", "Mokka"},
        {3, "Langue : Français", "Langue : ***", "Lundi", "Moka"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        SaveLang(c.lang);
        platform_->log().Clear();
        Manager().SetSceneLocalized();
        EXPECT_EQ(Plain("settingsLang"), c.settingsPlain);
        EXPECT_EQ(Rich("settingsLang"), c.settingsRich);
        EXPECT_EQ(Plain("day1text"), c.day1);
        EXPECT_EQ(Plain("coffee3"), c.coffee3);
        // Alternatives never go into a plain label; a rich one shows them joined.
        EXPECT_EQ(Plain("panelCoffeeText"), "before");
        // Entry 25 is the whole praise text of that language, with its alternatives still
        // separated by '#'.
        EXPECT_EQ(Rich("panelCoffeeText"), LocalizationManager::GetArrayLocalization(c.lang).at(25));
        // Not a key (keys are case-sensitive), or hidden: untouched.
        EXPECT_EQ(Plain("score"), "before");
        EXPECT_EQ(Rich("Settingslang"), "before");
        EXPECT_EQ(Plain("settingsTitle"), "before");
        // The log was cleared before the pass, so this proves that names without a key are passed
        // over without a message.
        EXPECT_TRUE(platform_->log().Lines().empty());
    }
    EXPECT_NE(Rich("panelCoffeeText").find('#'), std::string::npos);
}

TEST_F(LocalizationTest, AHiddenLabelIsFilledByThePassAfterItIsShown) {
    SaveLang(5);
    Manager().SetSceneLocalized();
    EXPECT_EQ(Plain("settingsTitle"), "before");
    // The search also finds hidden objects, so the label can be fetched in order to show it.
    LabelOf("settingsTitle", TextKind::Plain).gameObject().SetActive(true);
    Manager().SetSceneLocalized();
    EXPECT_EQ(Plain("settingsTitle"), "Inställningar");
}

TEST_F(LocalizationTest, LabelsThatLiveAcrossLoadsAreFilledToo) {
    engine::GameObject& keep = engine().CreateObject("langTitle");
    keep.AddComponent<engine::Text>().text = "before";
    // Moves the label out of the scene, so it survives the change to the empty one and is then
    // found among the persistent roots.
    engine().DontDestroyOnLoad(keep);
    platform_->StartScene("empty");
    SaveLang(8);
    Manager().SetSceneLocalized();
    EXPECT_EQ(Plain("langTitle"), "Taal");
}

TEST_F(LocalizationTest, TheFirstDayInEveryLanguage) {
    // The position in the list is the language number, from 0 for German to 9, so the order must
    // follow the tables.
    const char* monday[] = {"Montag", "Monday", "Lunes", "Lundi", "Lunedì", "Måndag", "Segunda-feira", "Понедельник",
                            "Maandag", "Mandag"};
    for (int lang = 0; lang < 10; ++lang) {
        SaveLang(lang);
        EXPECT_EQ(Manager().GetFieldLocalized("day1text"), monday[lang]) << lang;
        Manager().SetSceneLocalized();
        EXPECT_EQ(Plain("day1text"), monday[lang]) << lang;
        // A given language, whatever is saved.
        SaveLang(1);
        // English is saved first, so for every language but 1 the result can only come from the
        // argument.
        Manager().SetGameLangage(lang);
        EXPECT_EQ(Plain("day1text"), monday[lang]) << lang;
    }
}

TEST_F(LocalizationTest, TheSavedLanguageDecidesAndAnAbsentOneIsGerman) {
    // Nothing saved yet.
    EXPECT_EQ(Manager().GetFieldLocalized("day1text"), "Montag");
    Manager().SetSceneLocalized();
    EXPECT_EQ(Plain("day1text"), "Montag");

    // The play state is given English and the preferences French; the French results show that
    // look-ups follow the preferences.
    TheTransporter::Instance().SetLang(1);
    SaveLang(3);
    EXPECT_EQ(Manager().GetFieldLocalized("day2text"), "Mardi");
    EXPECT_EQ(Manager().GetRandomField("coffee7"), "Thé");
    Manager().SetSceneLocalized();
    EXPECT_EQ(Plain("day1text"), "Lundi");

    // Saves deleted: German again, while the play state keeps its language.
    platform_->prefs()->Plain().DeleteKey("Lang");
    // No pass or reload is needed after the key is gone: the look-up reads the preference at the
    // time of the call.
    EXPECT_EQ(Manager().GetFieldLocalized("day1text"), "Montag");
    EXPECT_EQ(TheTransporter::Instance().GetLang(), 1);
}

TEST_F(LocalizationTest, ALanguageOutsideTheTenIsEnglishWithoutAWord) {
    // 10 and -1 are the nearest numbers outside the valid range of 0 to 9.
    for (int lang : {10, -1, 42, -7}) {
        SCOPED_TRACE(lang);
        // German is saved so that the English text can only come from the fallback for the number
        // passed in.
        SaveLang(0);
        platform_->log().Clear();
        Manager().SetGameLangage(lang);
        EXPECT_EQ(Plain("day1text"), "Monday");
        EXPECT_EQ(Plain("settingsLang"), "Language : English");
        // Compares addresses: the fallback returns the English table itself, not an equal copy.
        EXPECT_EQ(&LocalizationManager::GetArrayLocalization(lang), &LocalizationManager::GetArrayLocalizationEN());
        EXPECT_TRUE(platform_->log().Lines().empty());
    }
}

TEST_F(LocalizationTest, ANameThatIsNoKeyGivesTheLanguageNameOrNothing) {
    struct Case {
        int lang;
        const char* name;
        std::string field, random;
    };
    // Keys must match exactly: the wrong case, a trailing blank or an empty name finds nothing. A
    // field look-up then gives the language's own name, while a random one gives an empty string.
    const Case cases[] = {
        {1, "nonsense", "English", ""},
        {0, "nonsense", "Deutsch", ""},
        {7, "", "Pусский", ""},
        {1, "settingslang", "English", ""},
        {1, "settingsLang ", "English", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveLang(c.lang);
        platform_->log().Clear();
        EXPECT_EQ(Manager().GetFieldLocalized(c.name), c.field);
        EXPECT_EQ(Manager().GetRandomField(c.name), c.random);
        EXPECT_TRUE(platform_->log().Lines().empty());
    }
}

TEST_F(LocalizationTest, ARandomFieldOfATextWithoutAlternativesIsTheWholeText) {
    SaveLang(1);
    for (const char* key : {"settingsLang", "goVelmoraPanelContentText", "wordsGenericText", "LangLabel"})
        EXPECT_EQ(Manager().GetRandomField(key), Manager().GetFieldLocalized(key)) << key;
    SaveLang(0);
    // The trailing blank belongs to the text and must not be trimmed.
    EXPECT_EQ(Manager().GetRandomField("langTitle2"), "Du spielst gerade in: ");
}

TEST_F(LocalizationTest, PraiseIsDrawnEvenlyOverItsPieces) {
    // 1000 draws for each of the 17 pieces in a list, repeated ones included.
    constexpr int kDraws = 17000;
    for (int lang = 0; lang < 10; ++lang) {
        SCOPED_TRACE(lang);
        SaveLang(lang);
        const std::string all = Manager().GetFieldLocalized("panelCoffeeText");
        std::map<std::string, int> expected;  // piece -> how often it stands in the list
        // Splits the text at '#' and counts equal pieces: "A#B#A" would give A twice and B once.
        // The last piece has no separator after it, so it runs to the end of the text and leaves
        // the loop.
        for (std::size_t start = 0;;) {
            const std::size_t at = all.find('#', start);
            ++expected[all.substr(start, at == std::string::npos ? std::string::npos : at - start)];
            if (at == std::string::npos) break;
            start = at + 1;
        }
        std::map<std::string, int> drawn;
        for (int i = 0; i < kDraws; ++i) ++drawn[Manager().GetRandomField("panelCoffeeText")];
        // These two checks come before drawn[piece] is used below, because that operator adds a
        // zero entry for a missing piece and would hide the gap.
        EXPECT_EQ(drawn.count(""), 0u);
        ASSERT_EQ(drawn.size(), expected.size());
        for (const auto& [piece, times] : expected) {
            // About times/17 of the draws: 1000 or 2000, within five standard deviations.
            const double mean = kDraws * times / 17.0;
            // For a piece listed once the deviation is the root of 1000 * 16/17, about 30.7, and
            // five of them make 153, under 160. For one listed twice it is the root of 2000 *
            // 15/17, about 42, which makes 210, under 215.
            EXPECT_NEAR(drawn[piece], mean, times == 1 ? 160 : 215) << piece;
        }
        // Known pieces for four languages, to confirm that the split itself counted rightly.
        // "Raffinato! " keeps its blank, as pieces are not trimmed.
        const std::map<int, std::pair<std::string, int>> listed = {
            {0, {"Vorzüglich!", 2}}, {7, {"Браво!", 2}}, {4, {"Raffinato! ", 1}}, {1, {"Yummy!", 1}}};
        if (const auto it = listed.find(lang); it != listed.end()) {
            EXPECT_EQ(expected[it->second.first], it->second.second);
        }
    }
}

TEST_F(LocalizationTest, InstanceMakesOneLastingManagerAndAdoptsOnePlacedInAScene) {
    LocalizationManager& first = Manager();
    EXPECT_EQ(first.gameObject().name(), "LocalizationManager");
    EXPECT_TRUE(first.gameObject().persistent());
    // Repeated calls return the same object, and so does a call after the scene has changed.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(&Manager(), &first);
    platform_->StartScene("empty");
    EXPECT_EQ(&Manager(), &first);
    engine().Destroy(&first.gameObject());
    // The frame is stepped before the next manager is placed, so the destroyed one is gone and
    // cannot be found in its stead.
    platform_->driver().StepFrames(1);

    // One placed in the scene is adopted as it is: it goes with its scene.
    LocalizationManager& placed = engine().CreateObjectWith<LocalizationManager>("placed");
    EXPECT_EQ(&Manager(), &placed);
    EXPECT_FALSE(placed.gameObject().persistent());
    platform_->StartScene("empty");
    // The adopted manager went with its scene, so this call has to make a new lasting one.
    LocalizationManager& next = Manager();
    EXPECT_EQ(next.gameObject().name(), "LocalizationManager");
    EXPECT_TRUE(next.gameObject().persistent());
}

}  // namespace
