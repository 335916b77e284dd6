/*
 * Checks how locale names and variables become a language and a country, how a quit request
 * reaches the engine, and what the two ready-made service sets contain. The locale tests feed
 * EnvLocaleSource names or a fake environment and compare the text made by Show. The quit tests
 * rest on shared state: an Engine is the current one while it lives, and EngineAppServices finds
 * it without being given it, so one test creates an engine and another first requires that there
 * is none.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/DefaultServices.h"
#include "engine/services/EngineAppServices.h"
#include "engine/services/EnvLocaleSource.h"
#include "engine/prefs/PreferenceStores.h"

namespace engine {
namespace {

// Turns the optional into one string so that a single comparison covers both parts and absence.
// The quotes keep an empty country visible: "de" alone shows as "de","" and not as none.
std::string Show(const std::optional<LocaleInfo>& l) {
    return l ? "\"" + l->language + "\",\"" + l->country + "\"" : "none";
}

TEST(LocaleSource, ParsesPosixLocaleNames) {
    // A bad country is dropped but the language stays, as in "it_../x"; a bad language, such as
    // "1234" or the single letter "x", gives no locale at all. Case is evened out, so "EN_us"
    // becomes en and US.
    const std::map<std::string, std::string> cases = {
        {"fr_CA.UTF-8", "\"fr\",\"CA\""},
        {"de", "\"de\",\"\""},
        {"de_DE@euro", "\"de\",\"DE\""},
        {"pt_BR.utf8", "\"pt\",\"BR\""},
        {"sr_RS.UTF-8@latin", "\"sr\",\"RS\""},
        {"es_419.UTF-8", "\"es\",\"419\""},
        {"en_US", "\"en\",\"US\""},
        {"EN_us", "\"en\",\"US\""},
        {"nb-NO", "\"nb\",\"NO\""},
        {"fr_", "\"fr\",\"\""},
        {"it_../x", "\"it\",\"\""},
        {"C", "none"},
        {"POSIX", "none"},
        {"C.UTF-8", "none"},
        {"", "none"},
        {".UTF-8", "none"},
        {"1234", "none"},
        {"../../etc", "none"},
        {"x", "none"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Show(EnvLocaleSource::Parse(name)), expected) << name;
}

TEST(LocaleSource, LcAllThenLcMessagesThenLangDecide) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::string expected;
    };
    // An empty variable counts as unset and passes the choice on, whereas "C" or "POSIX" is a
    // choice and ends the search even with a French LANG behind it.
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "\"fr\",\"FR\""},
        {"", "", "fr_FR.UTF-8", "\"fr\",\"FR\""},
        {nullptr, "de_AT", "fr_FR", "\"de\",\"AT\""},
        {"it_IT", "de_AT", "fr_FR", "\"it\",\"IT\""},
        {"C", nullptr, "fr_FR", "none"},  // LC_ALL overrides even when it names no language
        {nullptr, "POSIX", "fr_FR", "none"},
        {nullptr, nullptr, nullptr, "none"},
        {nullptr, nullptr, "", "none"},
    };
    for (const auto& c : cases) {
        // The return type is spelled out because the branches return both const char* and nullptr,
        // from which a lambda cannot deduce one type.
        EnvLocaleSource source([&](const char* name) -> const char* {
            const std::string n = name;
            if (n == "LC_ALL") return c.lcAll;
            if (n == "LC_MESSAGES") return c.lcMessages;
            if (n == "LANG") return c.lang;
            return nullptr;
        });
        EXPECT_EQ(Show(source.SystemLocale()), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(AppServices, VersionAndQuitThroughTheRunningEngine) {
    Engine engine(VELMORA_TEST_ASSETS);
    EngineAppServices app("1.4.2");
    EXPECT_EQ(app.Version(), "1.4.2");
    EXPECT_FALSE(engine.quitRequested());
    app.Quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(app.quitRequests(), 1);
}

TEST(AppServices, QuitWithoutAnEngineDoesNotThrow) {
    // With an engine still current, Quit would take the path of the test above and this one would
    // prove nothing.
    ASSERT_FALSE(Engine::HasCurrent());
    EngineAppServices app("1");
    EXPECT_NO_THROW(app.Quit());
}

TEST(ServiceSets, EveryServiceButThePreferencesIsFilled) {
    Services sets[] = {MakeDefaultServices("2.0"), MakeTestServices()};
    for (const Services& s : sets) {
        EXPECT_TRUE(s.random && s.date && s.locale && s.app && s.urls && s.analytics && s.desktop);
        // Both sets leave the preferences empty, so whoever needs them has to fill them in.
        EXPECT_FALSE(s.prefs);
        EXPECT_EQ(s.devLog, nullptr);
    }
    EXPECT_EQ(MakeDefaultServices("2.0").app->Version(), "2.0");
}

TEST(ServiceSets, TestServicesRepeatAndTakeTheirOptions) {
    TestServicesOptions options;
    options.seed = 5;
    // The last number is the day of the week, counted from Sunday as 0; 2 June 2024 was a Sunday.
    options.date = {2024, 6, 2, 0};
    options.locale = std::nullopt;
    options.version = "9.9";
    Services a = MakeTestServices(options);
    Services b = MakeTestServices(options);
    // Draws alternate between the sets, so two sets sharing one source would split a single stream
    // between them and the pairs would not match.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.random->Range(0, 1000), b.random->Range(0, 1000));
    EXPECT_EQ(a.date->Today().dayOfWeek, 0);
    EXPECT_FALSE(a.locale->SystemLocale());
    EXPECT_EQ(a.app->Version(), "9.9");
    // Each set gets its own desktop folder.
    ASSERT_TRUE(a.desktop->WriteLines("levels.txt", {"x"}));
    EXPECT_FALSE(b.desktop->ReadLines("levels.txt"));
}

}  // namespace
}  // namespace engine
