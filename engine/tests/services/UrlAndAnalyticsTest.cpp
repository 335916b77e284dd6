/*
 * Checks which addresses may be opened, how the recording and the real opener treat them, and what
 * the local analytics client keeps in memory. The fixture puts a script called xdg-open first on
 * PATH; XdgUrlOpener starts it, and the script writes the arguments it received to args.txt for
 * the test to read. That script is a separate process, so WaitForAll has to come between Open and
 * any look at the file. The analytics tests set no folder and follow one client through
 * initialisation, failure and retry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestEnv.h"
#include "engine/core/Log.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/UrlPolicy.h"
#include "engine/services/XdgUrlOpener.h"

namespace engine {
namespace {

TEST(UrlPolicy, OnlyTheGamesSchemesPass) {
    const std::pair<const char*, bool> cases[] = {
        {"market://details?id=com.velmora.cup", true},
        {"mailto:support@velmora.test?subject=Contact%20Velmora%20Cup&body=", true},
        {"https://velmora.test/privacy", true},
        {"http://velmora.test/", true},
        {"HTTPS://velmora.test/", true},
        {"https://x.test/?a=1;b=$(id)", true},  // odd but harmless: no shell reads it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://x.test/", false},
        {"smb://host/share", false},
        {"", false},
        {"market:", false},
        {"https", false},
        {"--help", false},
        {"-https://x", false},
        {"https://x.test/a b", false},
        {"https://x.test/\n--version", false},
        {"https://x.test/\t", false},
        {"mailto:a@b.test\x7f", false},
        {"httpsx://x.test", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(UrlPolicy::IsAllowed(url), allowed) << url;
}

TEST(RecordingUrlOpener, KeepsOpenedAndRefusedApartAndLogsTheRefusalAsTheRealOneDoes) {
    MemoryLogSink recorded, real;
    RecordingUrlOpener urls;
    {
        ScopedLogSink scope(recorded);
        EXPECT_TRUE(urls.Open("market://details?id=a"));
        EXPECT_FALSE(urls.Open("file:///etc/passwd"));
    }
    EXPECT_EQ(urls.opened(), std::vector<std::string>{"market://details?id=a"});
    EXPECT_EQ(urls.refused(), std::vector<std::string>{"file:///etc/passwd"});
    {
        ScopedLogSink scope(real);
        // The program does not exist, but the refusal has to come before any attempt to start it:
        // exactly one line is expected, with the same text as the recording opener's.
        XdgUrlOpener("velmora-no-such-opener").Open("file:///etc/passwd");
    }
    ASSERT_EQ(recorded.Lines().size(), 1u);
    EXPECT_EQ(recorded.Lines()[0].level, LogLevel::Error);
    ASSERT_EQ(real.Lines().size(), 1u);
    EXPECT_EQ(recorded.Lines()[0].text, real.Lines()[0].text);
    EXPECT_NE(recorded.Lines()[0].text.find("file:///etc/passwd"), std::string::npos);
}

// A stand-in for xdg-open, found on PATH, that writes its argument count and arguments.
class XdgUrlOpenerTest : public ::testing::Test {
protected:
    // The script writes the argument count with ">", which replaces the file, then appends each
    // argument in brackets. An address split in two would show as "2" and two bracketed lines.
    void SetUp() override {
        const auto script = bin_.path() / "xdg-open";
        testing::WriteAll(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + args().string() +
                                      "'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" + args().string() +
                                      "'; done\n");
        // The file is written without execute permission, and it could not be started from PATH
        // without it.
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }
    std::filesystem::path args() const { return bin_.path() / "args.txt"; }

    // Members are built in this order and destroyed in reverse. path_ needs the folder of bin_,
    // and scope_ needs log_; at the end the sink's scope closes before the sink goes, and PATH is
    // restored before the folder is removed.
    TempFolder bin_;
    testing::ScopedEnv path_{"PATH", bin_.path().string() + ":/usr/bin:/bin"};
    MemoryLogSink log_;
    ScopedLogSink scope_{log_};
};

TEST_F(XdgUrlOpenerTest, AddressIsOneArgumentAndNoShellReadsIt) {
    const std::string marker = (bin_.path() / "pwned").string();
    // ${IFS} stands for white space in a shell, so these addresses contain no space, which the
    // policy would refuse, yet a shell reading them would run touch and create the marker file.
    const std::string urls[] = {
        "market://details?id=com.velmora.cup",
        "mailto:help@velmora.test?subject=Contact%20Velmora%20Cup&body=",
        "https://x.test/?q=1;touch${IFS}" + marker + ";",
        "https://x.test/$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`&&id|cat>" + marker,
    };
    for (const std::string& url : urls) {
        XdgUrlOpener opener;
        // Without this, the output left by the previous address could be read as the result of
        // this one.
        std::filesystem::remove(args());
        ASSERT_TRUE(opener.Open(url)) << url;
        opener.WaitForAll();
        // A count of 1 and one bracketed line show that the address arrived whole and unchanged.
        EXPECT_EQ(testing::ReadAll(args()), "1\n[" + url + "]\n") << url;
        EXPECT_FALSE(std::filesystem::exists(marker)) << url;
    }
}

TEST_F(XdgUrlOpenerTest, RefusedAddressesStartNothing) {
    XdgUrlOpener opener;
    for (const char* url : {"file:///etc/passwd", "--help", "https://a b", ""}) {
        EXPECT_FALSE(opener.Open(url)) << url;
    }
    // Gives a program started by mistake the time to write its file before the check for it.
    opener.WaitForAll();
    EXPECT_FALSE(std::filesystem::exists(args()));
    EXPECT_EQ(log_.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log_.Contains("file:///etc/passwd"));
}

TEST_F(XdgUrlOpenerTest, AMissingOpenerProgramIsReportedNotThrown) {
    XdgUrlOpener opener("velmora-no-such-opener");
    // This address passes the policy, so the false result comes from the program that cannot be
    // started.
    EXPECT_FALSE(opener.Open("https://x.test/"));
    EXPECT_TRUE(log_.Contains("velmora-no-such-opener"));
}

TEST(LocalAppEvents, InitCompletesAtOnceAndEventsAreKept) {
    LocalAppEvents events;
    EXPECT_FALSE(events.IsInitialized());
    int called = 0;
    bool initializedInCallback = false;
    events.Init([&] {
        ++called;
        // Records the state as the callback sees it: the client must already count as initialised
        // when it calls back. The count checked right after Init shows that the call happens
        // before Init returns.
        initializedInCallback = events.IsInitialized();
    });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(initializedInCallback);
    EXPECT_TRUE(events.IsInitialized());

    events.ActivateApp();
    events.LogEvent("fb_mobile_level_achieved", 0.0f, {{"fb_level", "EndGame"}});
    events.LogEvent("Rate");
    EXPECT_EQ(events.activations(), 1);
    ASSERT_EQ(events.events().size(), 2u);
    EXPECT_EQ(events.events()[0].name, "fb_mobile_level_achieved");
    ASSERT_TRUE(events.events()[0].value.has_value());  // 0 given is a present value
    EXPECT_EQ(*events.events()[0].value, 0.0f);
    EXPECT_EQ(events.events()[0].parameters, (std::map<std::string, std::string>{{"fb_level", "EndGame"}}));
    EXPECT_FALSE(events.events()[1].value.has_value());
    EXPECT_TRUE(events.events()[1].parameters.empty());
}

TEST(LocalAppEvents, AFailingInitNeverCallsBackAndCanBeRetried) {
    LocalAppEvents events;
    events.SetInitSucceeds(false);
    int called = 0;
    events.Init([&] { ++called; });
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(events.IsInitialized());
    events.LogEvent("Contact Event");  // still kept before the client is ready
    events.SetInitSucceeds(true);
    events.Init([&] { ++called; });
    // One call and not two: the callback of the failed Init is dropped, not saved for the next
    // success. The failed attempt still counts in initCalls.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(events.initCalls(), 2);
    EXPECT_EQ(events.events().size(), 1u);
    // An empty callback must be recognised and not called.
    events.Init({});  // no callback given
    EXPECT_TRUE(events.IsInitialized());
}

}  // namespace
}  // namespace engine
