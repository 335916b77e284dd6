// The outbound links and the analytics events, on the game's own first scene: what each
// action opens, sends and saves, and when the app-events client is initialised and activated.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Social/Contact.h"
#include "Scripts/Social/GoVelmora.h"
#include "Scripts/Social/Rate.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/RecordingUrlOpener.h"

namespace {

using engine::HeadlessPlatform;
using engine::LocalAppEvents;

std::vector<std::string> Names(const LocalAppEvents& events) {
    std::vector<std::string> names;
    for (const auto& e : events.events()) names.push_back(e.name);
    return names;
}

// Counts lines equal to the whole text; a line that merely contains it adds 0.
int Count(const engine::MemoryLogSink& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
}

// Notes, at each address opened, how many events had been sent by then.
class OrderedUrlOpener final : public engine::UrlOpener {
public:
    // Keeps references only, so the wrapped opener and the event client must both outlive this
    // object.
    OrderedUrlOpener(engine::UrlOpener& inner, const LocalAppEvents& events) : inner_(inner), events_(events) {}
    bool Open(const std::string& url) override {
        // Noted before the call is passed on, so an address the inner opener refuses has its entry
        // too.
        eventsBefore.push_back(events_.events().size());
        return inner_.Open(url);
    }
    std::vector<std::size_t> eventsBefore;

private:
    engine::UrlOpener& inner_;
    const LocalAppEvents& events_;
};

// Runs each test on a fresh platform with the start scene loaded but no frame stepped. Tests call
// FirstFrame themselves, because the event client is initialised only during that frame.
class LinksAndEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before any frame runs, so the calls of the first frame already land in
        // the file that FileLines reads.
        platform_.analytics().SetFolder(platform_.dataDirectory());
        platform_.StartScene("start");
    }
    void FirstFrame() { platform_.driver().StepFrames(1); }
    int GameRated() { return platform_.prefs()->Secure().GetInt("GameRated", 0); }
    // Reads the whole file anew at each call. A file that does not exist gives an empty list, and
    // a line that is not valid JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> FileLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(platform_.dataDirectory() / "app-events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    HeadlessPlatform platform_{engine::HeadlessOptionsWithPrefs(VELMORA_ASSETS_DIR)};
};

TEST_F(LinksAndEventsTest, EachLinkSendsItsEventFirstThenOpensItsAddress) {
    FirstFrame();
    struct Case {
        const char* action;
        std::function<void()> run;
        std::string url;
        std::vector<std::string> events;
        int gameRated;
    };
    // The cases share one platform and their order counts: gameRated is 0 until the first
    // RateAction and stays 1 from then on.
    const Case cases[] = {
        {"ContactAction", [] { Contact::ContactAction(); },
         "mailto:support@velmora-cup.example?subject=Contact%20Velmora%20Cup&body=", {"Contact Event"}, 0},
        {"GoVelmoraAction", [] { GoVelmora::GoVelmoraAction(); }, "market://details?id=com.velmoracup.velmora", {}, 0},
        {"RateAction(false)", [] { Rate::RateAction(false); }, "market://details?id=com.velmoracup.game", {"Rate"}, 1},
        {"RateAction(true)", [] { Rate::RateAction(true); }, "market://details?id=com.velmoracup.game", {"Rate Bis"}, 1},
        // Rated already: the store page opens again and the event is sent again.
        {"RateAction(false) again", [] { Rate::RateAction(false); }, "market://details?id=com.velmoracup.game", {"Rate"},
         1},
    };
    auto& events = platform_.analytics();
    auto& urls = platform_.urls();
    // The recorder is taken out of the services but kept alive here, since urls still refers to it
    // and the ordering opener forwards to it.
    std::unique_ptr<engine::UrlOpener> recording = std::move(platform_.services().urls);
    auto ordered = std::make_unique<OrderedUrlOpener>(*recording, events);
    // Taken before the pointer is moved away; the object itself stays where it is, so the
    // reference remains good.
    OrderedUrlOpener& order = *ordered;
    platform_.services().urls = std::move(ordered);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        urls.Clear();
        order.eventsBefore.clear();
        // Events are not cleared between cases, so each case looks only at those added after this
        // count.
        const std::size_t before = events.events().size();
        c.run();
        EXPECT_EQ(urls.opened(), std::vector<std::string>{c.url});
        const std::vector<std::string> names = Names(events);
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()), c.events);
        // One entry means exactly one address was opened, and its value shows that the events came
        // first. The contact case starts at 0 events and expects {1}; the next starts at 1, sends
        // none and expects {1} again.
        EXPECT_EQ(order.eventsBefore, std::vector<std::size_t>{before + c.events.size()});
        for (std::size_t i = before; i < events.events().size(); ++i) {
            EXPECT_FALSE(events.events()[i].value.has_value());
            EXPECT_TRUE(events.events()[i].parameters.empty());
        }
        EXPECT_EQ(GameRated(), c.gameRated);
    }
    // Put back before the test ends: the ordering opener refers to the recorder, which would
    // otherwise be destroyed with this local while the services still held its wrapper.
    platform_.services().urls = std::move(recording);
    EXPECT_EQ(events.initCalls(), 1);
    EXPECT_EQ(platform_.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LinksAndEventsTest, TheEndOfTheGameIsAnAchievedLevelWithValueZero) {
    FirstFrame();
    FacebookManager::Instance().GameEnded();
    const auto& events = platform_.analytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "fb_mobile_level_achieved");
    // Must stop the test when there is no value, as the next line dereferences it. A value of zero
    // is not the same as no value, which is what the link events have.
    ASSERT_TRUE(events[0].value.has_value());
    EXPECT_EQ(*events[0].value, 0.0f);
    EXPECT_EQ(events[0].parameters, (std::map<std::string, std::string>{{"fb_level", "EndGame"}}));
}

TEST_F(LinksAndEventsTest, AnAddressOfAnotherKindOpensNothingWithOneError) {
    FirstFrame();
    EXPECT_FALSE(platform_.services().urls->Open("ftp://example.org/x"));
    EXPECT_TRUE(platform_.urls().opened().empty());
    EXPECT_EQ(platform_.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(platform_.log().Contains("ftp://example.org/x"));
}

// The first scene holds the manager: by the end of the first frame the client is initialised
// ("FB Init") and the app activated, once, with no event sent; events reach the same manager.
TEST_F(LinksAndEventsTest, TheFirstSceneInitialisesAndActivatesOnItsFirstFrame) {
    auto& events = platform_.analytics();
    // Loading the scene alone initialises nothing; the work waits for the first frame.
    EXPECT_EQ(events.initCalls(), 0);
    FirstFrame();
    EXPECT_EQ(events.initCalls(), 1);
    EXPECT_EQ(events.activations(), 1);
    EXPECT_EQ(Count(platform_.log(), "FB Init"), 1);
    EXPECT_TRUE(events.events().empty());

    Contact::ContactAction();
    Rate::RateAction(true);
    FacebookManager::Instance().GameEnded();
    // Further frames, after events have been sent, must not initialise or activate again.
    platform_.driver().StepFrames(10);
    EXPECT_EQ(events.initCalls(), 1);
    EXPECT_EQ(events.activations(), 1);
    EXPECT_EQ(platform_.engine().FindObjectsOfType<FacebookManager>().size(), 1u);
    EXPECT_EQ(platform_.engine().Find("FacebookManager")->GetComponent<FacebookManager>(), &FacebookManager::Instance());
}

// Pause sends nothing; resume activates an initialised client, or initialises one that is
// not (which then activates), and every call is one line of the file.
TEST_F(LinksAndEventsTest, PauseAndResume) {
    FirstFrame();
    auto& events = platform_.analytics();
    // The three counts are running totals since the platform started, while lines holds only what
    // the step itself adds to the file.
    struct Step {
        const char* what;
        std::function<void()> run;
        int initCalls, activations, fbInits;
        std::vector<std::string> lines;  // calls added to the file
    };
    // Each step builds on the state left by the one before. When the client fails, the init call
    // is still counted and written (2 to 3), but there is no activation and no "FB Init". The
    // client is then still uninitialised, so the next resume tries again without a reset and
    // brings the counts to 4, 4 and 3.
    const Step steps[] = {
        {"pause", [&] { platform_.Pause(); }, 1, 1, 1, {}},
        {"resume", [&] { platform_.Resume(); }, 1, 2, 1, {"activate"}},
        {"pause again", [&] { platform_.Pause(); }, 1, 2, 1, {}},
        {"resume after the session lapsed", [&] { events.ResetInitialized(), platform_.Resume(); }, 2, 3, 2,
         {"init", "activate"}},
        {"resume, the client failing", [&] { events.ResetInitialized(), events.SetInitSucceeds(false), platform_.Resume(); },
         3, 3, 2, {"init"}},
        {"resume, the client back", [&] { events.SetInitSucceeds(true), platform_.Resume(); }, 4, 4, 3,
         {"init", "activate"}},
        {"an event", [] { Rate::RateAction(false); }, 4, 4, 3, {"event"}},
    };
    std::size_t lines = FileLines().size();
    ASSERT_EQ(lines, 2u);  // the first frame's init and activation
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        platform_.driver().StepFrames(1);
        EXPECT_EQ(events.initCalls(), s.initCalls);
        EXPECT_EQ(events.activations(), s.activations);
        EXPECT_EQ(Count(platform_.log(), "FB Init"), s.fbInits);
        const auto now = FileLines();
        // Must stop the test on a wrong count, because the loop below indexes the new lines
        // directly.
        ASSERT_EQ(now.size(), lines + s.lines.size());
        for (std::size_t i = 0; i < s.lines.size(); ++i) EXPECT_EQ(now[lines + i].at("call"), s.lines[i]);
        lines = now.size();
    }
}

// Without the first scene, the first event creates the manager, which initialises before it
// sends, and lives on across scene loads.
TEST(FacebookManagerWithoutTheFirstScene, TheFirstEventMakesTheManager) {
    // Declared before the platform so that it is destroyed after it, and the assets exist for as
    // long as the platform runs.
    engine::TempFolder assets;
    assets.Write("Scenes/empty.json", R"({"objects": []})");
    HeadlessPlatform platform{engine::HeadlessOptionsWithPrefs(assets.path().string())};
    platform.StartScene("empty");
    platform.driver().StepFrames(1);
    // A scene without the manager leaves the client alone, even after a frame.
    EXPECT_EQ(platform.analytics().initCalls(), 0);
    FacebookManager::Instance().Contact();
    // No frame is stepped between the event and these checks, so the client must be initialised
    // and activated within the call itself.
    EXPECT_EQ(platform.analytics().initCalls(), 1);
    EXPECT_EQ(platform.analytics().activations(), 1);
    EXPECT_EQ(Names(platform.analytics()), std::vector<std::string>{"Contact Event"});
    ASSERT_NE(platform.engine().Find("FacebookManager"), nullptr);
    // Loading a scene drops the objects that belong to the old one; the manager is still found two
    // frames later, and the next event does not initialise again.
    platform.engine().LoadSceneNow("empty");
    platform.driver().StepFrames(2);
    ASSERT_NE(platform.engine().Find("FacebookManager"), nullptr);
    FacebookManager::Instance().Rate(false);
    EXPECT_EQ(platform.analytics().initCalls(), 1);
    EXPECT_EQ(Names(platform.analytics()), (std::vector<std::string>{"Contact Event", "Rate"}));
}

// Exits 0 when the three links go to the addresses the environment of this test names.
void OpenEveryLinkAndExit() {
    HeadlessPlatform platform{engine::HeadlessOptionsWithPrefs(VELMORA_ASSETS_DIR)};
    platform.StartScene("start");
    platform.driver().StepFrames(1);
    Contact::ContactAction();
    Rate::RateAction(false);
    GoVelmora::GoVelmoraAction();
    const std::vector<std::string> want = {
        "mailto:help@example.org?subject=Contact%20Velmora%20Cup&body=",
        "market://details?id=org.example.cup",
        "market://details?id=org.example.other",
    };
    // Written to stderr because that is the stream the death test matches its pattern against. It
    // also shows what was opened when the comparison fails.
    for (const auto& url : platform.urls().opened()) std::fprintf(stderr, "opened %s\n", url.c_str());
    // Ends the child at once, without running destructors or exit handlers. The comparison covers
    // the order of the links as well as their addresses.
    std::_Exit(platform.urls().opened() == want ? 0 : 1);
}

// The settings are read once per run from the environment, so other addresses are tried in a
// fresh child process of this test binary.
TEST(LinksWithOtherSettings, TheSupportMailAndStoreIdsComeFromTheSettings) {
    // In this style the child starts the test binary again instead of carrying on from a fork, so
    // it does not inherit settings that earlier tests have already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variables must be set before the child starts, as it takes over this process's
    // environment; the last argument replaces a value already there.
    setenv("VELMORA_SUPPORT_MAIL", "help@example.org", 1);
    setenv("VELMORA_ANDROID_APP_ID", "org.example.cup", 1);
    setenv("VELMORA_ANDROID_APP_ID_VELMORA", "org.example.other", 1);
    // The child must both exit with 0 and print the address. The pattern is a regular expression,
    // so the question mark is escaped to match itself.
    EXPECT_EXIT(OpenEveryLinkAndExit(), ::testing::ExitedWithCode(0), "opened mailto:help@example.org\\?");
    // Removed again so that tests run later in this process do not see them.
    unsetenv("VELMORA_SUPPORT_MAIL");
    unsetenv("VELMORA_ANDROID_APP_ID");
    unsetenv("VELMORA_ANDROID_APP_ID_VELMORA");
}

TEST(ContactMailText, EscapesBytesAndBlanks) {
    // Escaping goes byte by byte over UTF-8: the é of "Café" is the two bytes C3 A9 and becomes
    // %C3%A9. A blank becomes %20 and not a plus sign, and a real plus sign becomes %2B.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Hello there", "Hello%20there"},
        {"a+b&c=d?", "a%2Bb%26c%3Dd%3F"},
        {"Café", "Caf%C3%A9"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(Contact::EscapeMailText(text), escaped) << text;
}

}  // namespace
