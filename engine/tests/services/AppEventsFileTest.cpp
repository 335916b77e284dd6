// The local analytics client's file: one JSON line per call, user-only, kept to 1 MiB, and a
// client that goes on in memory when the file cannot be written.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "TestEnv.h"
#include "engine/tests/support/FileSizeLimit.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/DefaultServices.h"
#include "engine/services/LocalAppEvents.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> JsonLines(const fs::path& file) {
    std::vector<json> lines;
    std::istringstream in(testing::ReadAll(file));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

fs::perms Permissions(const fs::path& file) { return fs::status(file).permissions() & fs::perms::all; }

constexpr fs::perms kUserOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(AppEventsFile, EachCallIsOneJsonLineBesideTheMemoryRecord) {
    TempFolder folder;
    LocalAppEvents events;
    events.SetFolder(folder.path());
    EXPECT_EQ(events.filePath(), folder.path() / "app-events.jsonl");
    events.Init([&] { events.ActivateApp(); });
    events.LogEvent("fb_mobile_level_achieved", 0.0f, {{"fb_level", "EndGame"}});
    events.LogEvent("Contact Event");
    events.LogEvent("Rate", 2.5f);

    const auto lines = JsonLines(folder / "app-events.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    struct Want {
        const char* call;
        const char* name;  // null: no name
        std::optional<float> value;
        json parameters;  // null: no parameters
    };
    const Want want[] = {
        {"init", nullptr, std::nullopt, nullptr},
        {"activate", nullptr, std::nullopt, nullptr},
        {"event", "fb_mobile_level_achieved", 0.0f, {{"fb_level", "EndGame"}}},
        {"event", "Contact Event", std::nullopt, json::object()},
        {"event", "Rate", 2.5f, json::object()},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& line = lines[i];
        SCOPED_TRACE(line.dump());
        EXPECT_EQ(line.at("call"), want[i].call);
        EXPECT_TRUE(line.at("time").is_string());
        EXPECT_EQ(line.contains("name"), want[i].name != nullptr);
        if (want[i].name) {
            EXPECT_EQ(line.at("name"), want[i].name);
        }
        // A value of 0 is given, so it is written; an absent one is not.
        EXPECT_EQ(line.contains("value"), want[i].value.has_value());
        if (want[i].value) {
            EXPECT_EQ(line.at("value").get<float>(), *want[i].value);
        }
        EXPECT_EQ(line.contains("parameters"), !want[i].parameters.is_null());
        if (!want[i].parameters.is_null()) {
            EXPECT_EQ(line.at("parameters"), want[i].parameters);
        }
    }
    EXPECT_EQ(Permissions(folder / "app-events.jsonl"), kUserOnly);
    EXPECT_EQ(events.events().size(), 3u);
    EXPECT_EQ(events.activations(), 1);
    EXPECT_EQ(events.initCalls(), 1);
}

TEST(AppEventsFile, TestServicesAndAnEmptyFolderWriteNoFile) {
    Services services = MakeTestServices();
    auto& events = dynamic_cast<LocalAppEvents&>(*services.analytics);
    EXPECT_EQ(events.filePath(), fs::path());
    EXPECT_EQ(dynamic_cast<LocalAppEvents&>(*MakeDefaultServices("1").analytics).filePath(), fs::path());

    TempFolder cwd;
    const fs::path previous = fs::current_path();
    fs::current_path(cwd.path());
    events.Init({});
    events.LogEvent("Rate");
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(cwd.path()));
    EXPECT_EQ(events.events().size(), 1u);
}

// Past 1 MiB the file starts afresh; the full one is kept as ".1" (replacing an older one),
// both readable by the user only, also when an older run left them open to others.
TEST(AppEventsFile, PastOneMebibyteItStartsAfreshKeepingTheOldAsDotOne) {
    TempFolder folder;
    const fs::path file = folder / "app-events.jsonl", old = folder / "app-events.jsonl.1";
    const std::string oldLine = "{\"call\":\"activate\",\"time\":\"2024-01-01T00:00:00Z\"}\n";
    struct Case {
        std::size_t bytesBefore;  // of whole lines, in the file before the call
        bool startsAfresh;
    };
    const Case cases[] = {
        {0, false},
        {oldLine.size() * 1000, false},
        {LocalAppEvents::kMaxFileBytes - 10, true},
        {LocalAppEvents::kMaxFileBytes + 5000, true},
    };
    for (const Case& c : cases) {
        std::string before;
        while (before.size() + oldLine.size() <= c.bytesBefore) before += oldLine;
        if (c.bytesBefore > 0 && before.size() < c.bytesBefore) before += std::string(c.bytesBefore - before.size() - 1, ' ') + "\n";
        fs::remove(file);
        testing::WriteAll(old, "older\n");
        fs::permissions(old, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        if (!before.empty()) {
            testing::WriteAll(file, before);
            fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        }
        LocalAppEvents events;
        events.SetFolder(folder.path());
        events.LogEvent("Rate Bis");
        const std::string now = testing::ReadAll(file);
        SCOPED_TRACE(c.bytesBefore);
        if (c.startsAfresh) {
            EXPECT_EQ(testing::ReadAll(old), before);
            EXPECT_EQ(JsonLines(file).size(), 1u);
            EXPECT_EQ(Permissions(old), kUserOnly);
        } else {
            EXPECT_EQ(testing::ReadAll(old), "older\n");
            EXPECT_EQ(now.substr(0, before.size()), before);
            EXPECT_EQ(json::parse(now.substr(before.size())).at("name"), "Rate Bis");
        }
        EXPECT_LE(now.size(), LocalAppEvents::kMaxFileBytes);
        EXPECT_EQ(Permissions(file), kUserOnly);
    }
}

using engine_test::FileSizeLimit;

// Plays a run's calls into `folder`: the failure is told once, the calls are all kept in
// memory and the file, if any, holds only whole lines.
void ExpectToldOnceAndPlayGoesOn(const fs::path& folder) {
    MemoryLogSink log;
    ScopedLogSink scoped(log);
    LocalAppEvents events;
    events.SetFolder(folder);
    int called = 0;
    events.Init([&] { ++called; });
    events.ActivateApp();
    for (int i = 0; i < 5; ++i) events.LogEvent("Contact Event");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(events.events().size(), 5u);
    EXPECT_EQ(events.activations(), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains((folder / "app-events.jsonl").string()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    std::error_code ec;
    if (fs::is_regular_file(folder / "app-events.jsonl", ec)) {
        EXPECT_NO_THROW(JsonLines(folder / "app-events.jsonl"));
    }
}

TEST(AppEventsFile, AFileThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    TempFolder root;
    // A data folder that is a file.
    root.Write("saves", "not a folder");
    ExpectToldOnceAndPlayGoesOn(root / "saves");
    // A folder that is not there.
    ExpectToldOnceAndPlayGoesOn(root / "missing");
    // A full disk: the second line no longer fits.
    fs::create_directories(root / "full");
    {
        FileSizeLimit limit(60);
        ExpectToldOnceAndPlayGoesOn(root / "full");
    }
    EXPECT_LE(fs::file_size(root / "full" / "app-events.jsonl"), 60u);
}

TEST(AppEventsFile, AReadOnlyFolderIsToldOnceAndPlayGoesOn) {
    TempFolder root;
    const fs::path folder = root / "readonly";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        ExpectToldOnceAndPlayGoesOn(folder);
        fs::permissions(folder, fs::perms::owner_all);
        return;
    }
    // Root writes anywhere, so the client runs in a child as an ordinary user.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    EXPECT_EXIT(
        {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
            ExpectToldOnceAndPlayGoesOn(folder);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace engine
