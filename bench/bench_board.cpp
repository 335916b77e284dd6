// The game screen's costliest steps against bare baselines in the same run: a crowded deal that
// falls back (8 words of 9 letters), next to one 60 Hz frame; a found word's save, next to one
// bare SQLite autocommit of the same size in WAL mode with full sync.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "RatioReporter.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Logic/SlotsLettersPositionCalculator.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/services/DefaultServices.h"
#include "engine/services/Services.h"

namespace {

using bench::NullSink;

// The board's generator, seeded so that a deal can be played again exactly.
class SeededRandom final : public engine::RandomSource {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    int Range(int lo, int hi) override { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi - 1)(gen_); }
    std::unique_ptr<engine::RandomSource> NewGenerator() override { return std::make_unique<SeededRandom>(gen_()); }

private:
    std::mt19937 gen_;
};

// Remembers whether the scatter gave up.
class FallbackSink : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view message) override { fellBack |= message == "bug evite"; }
    bool fellBack = false;
};

std::filesystem::path MakeTempDir() { return bench::MakeTempDir("velmora-bench-board-"); }

struct World {
    std::filesystem::path dir = MakeTempDir();
    NullSink quiet;
    engine::ScopedLogSink scope{quiet};
    FallbackSink devLog;
    engine::Services services = engine::MakeTestServices();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>("/nonexistent");
    World() {
        engine::PrefsOptions options;
        options.dataDirectory = dir;
        services.prefs = engine::SqlitePreferenceStores::Open(options);
        services.devLog = &devLog;
        engine->SetServices(&services);
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// 8 words of 9 letters: the highest band of the tables (minY 3), 9 tiles 58 apart.
constexpr const char* kCrowdedWord = "ENTERICHS";
constexpr float kCrowdedYMin = -55.4f;

// The first seed from 1 to 1000 whose crowded deal falls back (`fallsBack`) or finds room; 0
// when none does.
unsigned FirstSeed(World& world, bool fallsBack) {
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        world.devLog.fellBack = false;
        SeededRandom rnd(seed);
        SlotsLettersPositionCalculator::GetLettersPos(kCrowdedWord, rnd, kCrowdedYMin);
        if (world.devLog.fellBack == fallsBack) return seed;
    }
    return 0;
}

// Times the crowded deal of the first seed that falls back or finds room.
void TimeCrowdedDeal(benchmark::State& state, bool fallsBack) {
    World world;
    const unsigned seed = FirstSeed(world, fallsBack);
    if (seed == 0) {
        state.SkipWithError(fallsBack ? "no seed made the deal fall back" : "no seed made the deal find room");
        return;
    }
    for (auto _ : state) {
        SeededRandom rnd(seed);
        auto positions = SlotsLettersPositionCalculator::GetLettersPos(kCrowdedWord, rnd, kCrowdedYMin);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["seed"] = seed;
}

void BM_CrowdedDealThatFallsBack(benchmark::State& state) { TimeCrowdedDeal(state, true); }
BENCHMARK(BM_CrowdedDealThatFallsBack)->Unit(benchmark::kMillisecond);

// A crowded deal that finds room, for comparison.
void BM_CrowdedDealThatFits(benchmark::State& state) { TimeCrowdedDeal(state, false); }
BENCHMARK(BM_CrowdedDealThatFits)->Unit(benchmark::kMicrosecond);

constexpr int kWarmUpWrites = 200;

// A found word of an 8-word level: the word progress array written through the save manager.
void BM_FoundWordSave(benchmark::State& state) {
    World world;
    SaveManager& saves = SaveManager::Instance();
    std::vector<int> progress(8, 0);
    int round = 0;
    for (int i = 0; i < kWarmUpWrites; ++i) saves.SaveProgressionWords(1, 0, 5, progress);
    for (auto _ : state) {
        progress[static_cast<std::size_t>(round++ % 8)] = 50;
        saves.SaveProgressionWords(1, 0, 5, progress);
        if (round % 8 == 0) progress.assign(8, 0);
    }
}
BENCHMARK(BM_FoundWordSave)->Unit(benchmark::kMicrosecond);

// The sealed value's size as the store keeps it.
int SealedSize() {
    World world;
    SaveManager::Instance().SaveProgressionWords(1, 0, 5, std::vector<int>(8, 50));
    world.services.prefs.reset();
    sqlite3* db = nullptr;
    sqlite3_open((world.dir / "prefs.db").c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(length(hkey)), max(length(sealed)) FROM secure", -1, &st, nullptr);
    int size = 64;
    if (sqlite3_step(st) == SQLITE_ROW) size = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return size;
}

// A bare table of sealed values in a fresh directory, written with one autocommit upsert at a time.
struct BareStore {
    explicit BareStore(int size) : dir(MakeTempDir()), key(32, 7), value(static_cast<std::size_t>(size), 0) {
        sqlite3_open((dir / "bare.db").c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS secure(hkey BLOB PRIMARY KEY NOT NULL, sealed BLOB NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO secure(hkey, sealed) VALUES(?1, ?2) ON CONFLICT(hkey) DO UPDATE SET sealed = excluded.sealed",
                           -1, &st, nullptr);
    }
    ~BareStore() {
        sqlite3_finalize(st);
        sqlite3_close(db);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BareStore(const BareStore&) = delete;
    BareStore& operator=(const BareStore&) = delete;

    bool Upsert() {
        ++value[0];
        sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    }

    std::filesystem::path dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::vector<unsigned char> key, value;
};

void BM_BareSqliteAutocommitOfThatSize(benchmark::State& state) {
    const int size = SealedSize();
    BareStore store(size);
    auto upsert = [&] { return store.Upsert(); };
    for (int i = 0; i < kWarmUpWrites; ++i) upsert();
    for (auto _ : state)
        if (!upsert()) state.SkipWithError("upsert failed");
    state.counters["bytes"] = size;
}
BENCHMARK(BM_BareSqliteAutocommitOfThatSize)->Unit(benchmark::kMicrosecond);

// The two writes taken in turns in one loop, each timed on its own, so that both meet the
// disk in the same state: on a shared disk the time of a full sync swings by several times
// from second to second, which separate runs of the two would each catch differently.
std::vector<double> g_pairedSave, g_pairedBare;

void BM_FoundWordSaveAndBareInTurns(benchmark::State& state) {
    const int size = SealedSize();
    World world;
    SaveManager& saves = SaveManager::Instance();
    std::vector<int> progress(8, 0);
    BareStore store(size);
    auto bare = [&] { return store.Upsert(); };
    int round = 0;
    auto save = [&] {
        progress[static_cast<std::size_t>(round++ % 8)] = 50;
        saves.SaveProgressionWords(1, 0, 5, progress);
        if (round % 8 == 0) progress.assign(8, 0);
    };
    for (int i = 0; i < kWarmUpWrites; ++i) save(), bare();
    auto timed = [](auto&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    g_pairedSave.clear();
    g_pairedBare.clear();
    bool saveFirst = true;
    for (auto _ : state) {
        if (saveFirst) {
            g_pairedSave.push_back(timed(save));
            g_pairedBare.push_back(timed(bare));
        } else {
            g_pairedBare.push_back(timed(bare));
            g_pairedSave.push_back(timed(save));
        }
        saveFirst = !saveFirst;
    }
}
BENCHMARK(BM_FoundWordSaveAndBareInTurns)->Unit(benchmark::kMicrosecond);

using bench::Percentile;

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintFrameShare("Crowded deal that falls back (goal: under one frame)", "BM_CrowdedDealThatFallsBack");
        if (const auto s = r.Seconds("BM_CrowdedDealThatFallsBack"))
            std::printf("Crowded deal that falls back / 16.7 ms frame: ratio %.2f\n", *s / (1.0 / 60));
        r.PrintRatio("Found-word save / bare SQLite autocommit of its size (goal: at most 1.3)", "BM_FoundWordSave",
                     "BM_BareSqliteAutocommitOfThatSize");
        if (!g_pairedSave.empty() && Mean(g_pairedBare) > 0) {
            std::printf("Found-word save / bare SQLite autocommit, taken in turns (goal: at most 1.3): ratio %.2f "
                        "(mean %.1f us against %.1f us)\n",
                        Mean(g_pairedSave) / Mean(g_pairedBare), Mean(g_pairedSave) * 1e6, Mean(g_pairedBare) * 1e6);
            std::printf("  median ratio %.2f (p50 %.1f us against %.1f us; p99 %.1f us against %.1f us)\n",
                        Percentile(g_pairedSave, 0.5) / Percentile(g_pairedBare, 0.5), Percentile(g_pairedSave, 0.5) * 1e6,
                        Percentile(g_pairedBare, 0.5) * 1e6, Percentile(g_pairedSave, 0.99) * 1e6,
                        Percentile(g_pairedBare, 0.99) * 1e6);
        }
    });
}
