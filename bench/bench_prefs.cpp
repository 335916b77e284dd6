// The preference stores against bare SQLite on the same disk, in the same run:
// a durable single write, and a read of the seven level orders (2,226 plain int entries).

#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "RatioReporter.h"
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Times the preference stores and hand-written SQLite code on the same three jobs: one durable
// write, reading all the level orders and writing them all. Each benchmark body opens its own
// temporary directory and database, so no body sees another's entries, and does its set-up before
// its timed loop. The values of the level orders come from one generator on both sides, and the
// bare side uses the store's own key builders. Once the benchmarks have run, main looks the
// results up by name and prints the ratios.
constexpr int kDays = 7;
constexpr int kLevels = 317;

using bench::NullSink;

struct TempDir : bench::TempDir {
    TempDir() : bench::TempDir("velmora-bench-prefs-") {}
};

// Gives a repeatable order of kLevels distinct values from 0 to 2218. The modulus is 7 * 317 =
// 2219, so steps of 7 do not meet again within one order. For day 1 the values start at 317, 324
// and reach 2214 at i = 271; at i = 272 the sum 2221 wraps to 2.
std::vector<int> Order(int day) {
    std::vector<int> order;
    for (int i = 0; i < kLevels; ++i) order.push_back((day * kLevels + i * 7) % 2219);
    return order;
}

// Sets only the data directory and leaves the other options at their defaults. The caller owns the
// stores and must destroy them before the directory they live in, so the benchmarks declare the
// TempDir first.
std::unique_ptr<engine::SqlitePreferenceStores> OpenStores(const std::filesystem::path& dir) {
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    return engine::SqlitePreferenceStores::Open(options);
}

// The first durable writes on a new file cost more (file growth, journal set-up): kept out of the timing.
constexpr int kWarmUpWrites = 200;

// The same table shape as the store, on a connection with the same durability settings.
struct BareDb {
    sqlite3* db = nullptr;
    explicit BareDb(const std::filesystem::path& path) {
        sqlite3_open((path / "bare.db").c_str(), &db);
        // With a write-ahead log, synchronous=FULL syncs the log at each commit, which is what
        // makes a single upsert durable and its time dominated by the disk.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close while a prepared statement is still open, so users of Prepare
    // finalize their statements before the BareDb goes out of scope.
    ~BareDb() { sqlite3_close(db); }
    // The length -1 reads the SQL up to its terminating zero. If preparing fails the result is
    // null; otherwise the caller owns the statement.
    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
};

// One statement serves both cases: the first write of a key inserts its row, later ones replace
// the value, so repeated writes of one key do not grow the table.
constexpr const char* kUpsert =
    "INSERT INTO plain(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

void BM_StoreDurableWrite(benchmark::State& state) {
    TempDir dir;
    auto stores = OpenStores(dir.path);
    int value = 0;
    for (int i = 0; i < kWarmUpWrites; ++i) stores->Plain().SetInt("Lang", ++value);
    // The counter runs on from the warm-up, so the first timed write stores 201 and each write
    // carries a value different from the one before it.
    for (auto _ : state) stores->Plain().SetInt("Lang", ++value);
}

void BM_StoreDurableSecureWrite(benchmark::State& state) {
    TempDir dir;
    auto stores = OpenStores(dir.path);
    int value = 0;
    // Warms up as the plain benchmark does, but through the secure store, so the two timings
    // differ only in the store and key used.
    for (int i = 0; i < kWarmUpWrites; ++i) stores->Secure().SetInt("Clues", ++value);
    for (auto _ : state) stores->Secure().SetInt("Clues", ++value);
}

void BM_BareSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    BareDb bare(dir.path);
    sqlite3_stmt* st = bare.Prepare(kUpsert);
    int value = 0;
    // No transaction is open here, so each step commits by itself. The result is taken before the
    // reset, which is needed because SQLite rejects new bindings on a statement that has been
    // stepped and not reset.
    auto upsert = [&] {
        sqlite3_bind_text(st, 1, "Lang", 4, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, ++value);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    };
    for (int i = 0; i < kWarmUpWrites; ++i) upsert();
    for (auto _ : state)
        if (!upsert()) state.SkipWithError("upsert failed");
    sqlite3_finalize(st);
}

void BM_StoreReadLevelOrders(benchmark::State& state) {
    TempDir dir;
    auto stores = OpenStores(dir.path);
    {
        // The inner braces end this scope before the timed loop starts, so the reads do not run
        // inside the writing transaction.
        engine::PrefsTransaction scope(*stores);
        for (int d = 0; d < kDays; ++d) engine::PlainIntArray::Write(stores->Plain(), "OrderDay" + std::to_string(d), Order(d));
    }
    for (auto _ : state) {
        for (int d = 0; d < kDays; ++d) {
            auto order = engine::PlainIntArray::Read(stores->Plain(), "OrderDay" + std::to_string(d));
            // Keeps the compiler from dropping a read whose result is otherwise unused.
            benchmark::DoNotOptimize(order.data());
        }
    }
    // Each order has one length entry beside its 317 elements: 7 * 318 = 2,226.
    state.counters["entries"] = kDays * (kLevels + 1);
}

// Writes the seven orders with the store's key layout through a prepared upsert, in one
// bare transaction; `shift` varies the values from round to round.
void BareWriteOrders(BareDb& bare, sqlite3_stmt* up, int shift) {
    auto put = [&](const std::string& k, int v) {
        // The keys are temporaries, so SQLITE_TRANSIENT makes SQLite take its own copy instead of
        // keeping a pointer into the string.
        sqlite3_bind_text(up, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(up, 2, v);
        sqlite3_step(up);
        sqlite3_reset(up);
    };
    // Without this BEGIN each of the 2,226 upserts would commit and sync by itself; here they
    // share the single COMMIT at the end.
    sqlite3_exec(bare.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int d = 0; d < kDays; ++d) {
        const std::string key = "OrderDay" + std::to_string(d);
        const auto order = Order(d + shift);
        put(engine::PlainIntArray::LengthKey(key), kLevels);
        for (int i = 0; i < kLevels; ++i) put(engine::PlainIntArray::ElementKey(key, i), order[i]);
    }
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
}

// The same 2,226 keys, built the same way, each read by one prepared lookup.
void BM_BareSqliteReadLoop(benchmark::State& state) {
    TempDir dir;
    BareDb bare(dir.path);
    sqlite3_stmt* up = bare.Prepare(kUpsert);
    BareWriteOrders(bare, up, 0);
    sqlite3_finalize(up);

    sqlite3_stmt* get = bare.Prepare("SELECT value FROM plain WHERE key = ?1");
    auto read = [&](const std::string& k) {
        // SQLITE_STATIC avoids a copy. The key outlives the step, and the pointer left bound after
        // the return is replaced by the next call before the statement is stepped again.
        sqlite3_bind_text(get, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
        // Stays 0 when the key has no row, so an absent length entry would give an empty order and
        // no element lookups.
        int v = 0;
        if (sqlite3_step(get) == SQLITE_ROW) v = sqlite3_column_int(get, 0);
        sqlite3_reset(get);
        return v;
    };
    for (auto _ : state) {
        for (int d = 0; d < kDays; ++d) {
            const std::string key = "OrderDay" + std::to_string(d);
            // The length has to be read first because it sizes the vector and bounds the element
            // loop.
            std::vector<int> order(static_cast<std::size_t>(read(engine::PlainIntArray::LengthKey(key))));
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = read(engine::PlainIntArray::ElementKey(key, static_cast<int>(i)));
            benchmark::DoNotOptimize(order.data());
        }
    }
    sqlite3_finalize(get);
    state.counters["entries"] = kDays * (kLevels + 1);
}

// Saving the seven orders: one scope in the store, one transaction on bare SQLite.
void BM_StoreWriteLevelOrders(benchmark::State& state) {
    TempDir dir;
    auto stores = OpenStores(dir.path);
    int round = 0;
    for (auto _ : state) {
        // Opened anew in each timed round and destroyed at the end of the loop body, so the cost
        // of starting and ending the scope is measured along with the writes.
        engine::PrefsTransaction scope(*stores);
        for (int d = 0; d < kDays; ++d) {
            auto order = Order(d + ++round);
            engine::PlainIntArray::Write(stores->Plain(), "OrderDay" + std::to_string(d), order);
        }
    }
}

void BM_BareSqliteWriteLevelOrders(benchmark::State& state) {
    TempDir dir;
    BareDb bare(dir.path);
    // Prepared once outside the loop, so a round pays for binding and stepping but not for parsing
    // the SQL. The first round inserts the rows and later rounds update them.
    sqlite3_stmt* up = bare.Prepare(kUpsert);
    int round = 0;
    for (auto _ : state) {
        // New values every round, as in the store's benchmark.
        BareWriteOrders(bare, up, ++round);
    }
    sqlite3_finalize(up);
}

// The function names given here become the names main passes to the report, so a renamed benchmark
// must be renamed there too.
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreDurableSecureWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteUpsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreReadLevelOrders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteReadLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteLevelOrders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteWriteLevelOrders)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Declared before the scoped sink that refers to it, so it is still alive when that one is
    // destroyed at the end of main.
    NullSink sink;
    engine::ScopedLogSink quiet(sink);
    return bench::RunAndReport(argc, argv, [](const bench::RatioReporter& r) {
        std::printf("store / bare SQLite, same machine, same run:\n");
        r.PrintRatio("durable single write (plain)", "BM_StoreDurableWrite", "BM_BareSqliteUpsert");
        r.PrintRatio("durable single write (encrypted)", "BM_StoreDurableSecureWrite", "BM_BareSqliteUpsert");
        r.PrintRatio("read seven level orders (2,226 entries)", "BM_StoreReadLevelOrders", "BM_BareSqliteReadLoop");
        r.PrintRatio("write seven level orders in one scope", "BM_StoreWriteLevelOrders", "BM_BareSqliteWriteLevelOrders");
        r.PrintFrameShare("read of the seven level orders", "BM_StoreReadLevelOrders");
    });
}
