// A child process writes through the real store and acknowledges each durable step; it is killed
// with SIGKILL at random moments, and after every kill the store must open whole with everything
// acknowledged and no array half written.

#include "PrefsTestSupport.h"

#include "engine/prefs/PlainIntArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace prefs_test;
using engine::PlainIntArray;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr int kKills = 240;

// The array that generation g writes; lengths go up and down, so stale tails are common.
std::vector<int> OrderOf(int g) {
    std::vector<int> values(static_cast<std::size_t>(1 + (g * 131) % 317));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = g * 1000 + static_cast<int>(i);
    return values;
}

std::vector<int> WordsOf(int g) { return {g, -g, 3 * g}; }

std::string Day(int d) { return std::to_string(d); }

[[noreturn]] void RunChild(const std::filesystem::path& dir, int ackFd) {
    auto stores = OpenStores(dir);
    if (!stores->Notices().empty() || !stores->Persistent()) ::_exit(3);
    int g = stores->Plain().GetInt("gen", 0);
    for (;;) {
        ++g;
        const int d = g % 7;
        {
            engine::PrefsTransaction scope(*stores);
            // The array's own scope nests in this one: the whole step still commits once, at the end.
            PlainIntArray::Write(*stores, "OrderDay" + Day(d), OrderOf(g));
            stores->Secure().SetIntArray("CurrentWords1" + Day(d) + "0", WordsOf(g));
            stores->Secure().SetInt("Clues", g);
            stores->Plain().SetInt("gen", g);
        }
        stores->Plain().SetInt("single", g);
        stores->Secure().SetString("lastColor", "c" + std::to_string(g));
        if (!stores->Persistent()) ::_exit(4);
        if (::write(ackFd, &g, sizeof(g)) != static_cast<ssize_t>(sizeof(g))) ::_exit(5);
    }
}

// Every value of generation `gen`'s world: what the child had written when it committed `gen`.
void ExpectGeneration(engine::SqlitePreferenceStores& stores, int gen) {
    for (int d = 0; d < 7; ++d) {
        int last = gen;
        while (last > 0 && last % 7 != d) --last;
        const auto order = PlainIntArray::Read(stores.Plain(), "OrderDay" + Day(d));
        const auto words = stores.Secure().GetIntArray("CurrentWords1" + Day(d) + "0", 1, 99);
        if (last == 0) {
            ASSERT_THAT(order, IsEmpty()) << "day " << d;
            ASSERT_EQ(words, std::vector<int>{99}) << "day " << d;
        } else {
            ASSERT_THAT(order, ElementsAreArray(OrderOf(last))) << "day " << d << " gen " << last;
            ASSERT_EQ(words, WordsOf(last)) << "day " << d;
        }
    }
    ASSERT_EQ(stores.Secure().GetInt("Clues", 10), gen == 0 ? 10 : gen);
}

TEST(PrefsKill, EveryAcknowledgedValueSurvivesSigkill) {
    TempDir dir;
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> acksBeforeKill(0, 3);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    const auto started = std::chrono::steady_clock::now();
    int acknowledged = 0;
    int durable = 0;  // the generation found after the last kill
    int killedMidRun = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunChild(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        auto readAck = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            int g = 0;
            if (::read(fds[0], &g, sizeof(g)) != static_cast<ssize_t>(sizeof(g))) return false;
            acknowledged = std::max(acknowledged, g);
            return true;
        };
        const int wanted = acksBeforeKill(random);
        for (int i = 0; i < wanted; ++i) ASSERT_TRUE(readAck(10000)) << "the child stopped acknowledging";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
        killedMidRun += wanted > 0;
        while (readAck(0)) {
        }
        ::close(fds[0]);

        // A child killed before it created the file leaves nothing to check yet.
        if (acknowledged == 0 && !std::filesystem::exists(dir / "prefs.db")) continue;
        {
            RawDb raw(dir / "prefs.db");
            ASSERT_TRUE(raw.ok()) << "after kill " << kill;
            ASSERT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok") << "after kill " << kill;
        }
        auto stores = OpenStores(dir.path());
        ASSERT_THAT(stores->Notices(), IsEmpty()) << "after kill " << kill;
        const int gen = stores->Plain().GetInt("gen", 0);
        ASSERT_GE(gen, acknowledged) << "an acknowledged scope was lost";
        ASSERT_LE(gen, std::max(acknowledged, durable) + 1) << "at most the one unacknowledged scope is extra";
        // Each step writes the scope, then "single", then "lastColor"; a kill between them
        // leaves the later ones behind, possibly over several children.
        const int single = stores->Plain().GetInt("single", 0);
        ASSERT_GE(single, acknowledged) << "an acknowledged write was lost";
        ASSERT_LE(single, gen);
        const std::string color = stores->Secure().GetString("lastColor");
        if (acknowledged > 0) {
            ASSERT_EQ(color.rfind('c', 0), 0u) << color;
            const int colorGen = std::stoi(color.substr(1));
            ASSERT_GE(colorGen, acknowledged) << color;
            ASSERT_LE(colorGen, single) << color;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectGeneration(*stores, gen)) << "after kill " << kill;
        // The next child goes on from what this one left, acknowledged or not.
        durable = gen;
    }
    EXPECT_GT(acknowledged, kKills);  // the children did real work between kills
    EXPECT_GT(killedMidRun, kKills / 2);
    // Only the copy that a start after a kill keeps of the save and its journal.
    EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.db."), ::testing::IsSubsetOf({dir / "prefs.db.backup"}));
    EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.key."), IsEmpty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));
}

}  // namespace
