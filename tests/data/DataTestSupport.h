/*
 * Builds an engine around replaceable services, so a test can run game code and then measure what
 * it stored, drew and logged. GameDataTest hands each service to services_ and keeps a raw pointer
 * of the concrete type, through which tests read counters or change behaviour. Store calls go
 * through the two counting front ends to the inner stores, and the nesting depth of the
 * transactions decides how a write is counted. The engine works through the address of services_,
 * so a service swapped in mid-test takes effect.
 */
#pragma once
// Shared set-up of the game data tests: an engine with test services, the real preference stores
// in a temporary folder behind a write counter, a seeded generator and a fixed system locale.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/headless/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/services/FixedLocaleSource.h"
#include "engine/services/Services.h"

namespace data_test {

// Passes everything to other stores and counts the writes, noting those made outside a
// transaction scope and the number of scopes opened at the outermost level.
class CountingStores final : public engine::PreferenceStores {
public:
    // plain_ and secure_ hold a reference to this object, which must therefore stay at one
    // address. The fixture moves just the unique_ptr that owns it. Nothing may be called through
    // the reference yet, as construction is still under way.
    explicit CountingStores(std::unique_ptr<engine::PreferenceStores> inner)
        : inner_(std::move(inner)), plain_(*this), secure_(*this) {}

    engine::PlainPrefs& Plain() override { return plain_; }
    engine::SecurePrefs& Secure() override { return secure_; }
    // Nested scopes raise transactions once: Begin, Begin, End, End counts 1, while the inner
    // stores receive each of the calls.
    void BeginTransaction() override {
        if (depth_++ == 0) ++transactions;
        inner_->BeginTransaction();
    }
    // Must pair with an earlier BeginTransaction, or depth_ goes below zero and the counts no
    // longer mean what they say.
    void EndTransaction() override {
        --depth_;
        inner_->EndTransaction();
    }
    // Calls made through this reference bypass the counters.
    engine::PreferenceStores& inner() { return *inner_; }

    // Counts calls, not changed values: storing the same value again counts, and a whole array or
    // DeleteAll counts once. Nothing resets the counters, so tests compare differences.
    int writes = 0;
    int writesOutsideTransaction = 0;
    int transactions = 0;

private:
    // Runs before the write is passed on, so a write that throws has been counted too.
    void Wrote() {
        ++writes;
        if (depth_ == 0) ++writesOutsideTransaction;
    }
    // A nested class may use the private members of the class around it, which is how it reaches
    // inner_ and Wrote.
    struct CountingPlain final : engine::PlainPrefs {
        explicit CountingPlain(CountingStores& o) : owner(o) {}
        CountingStores& owner;
        engine::PlainPrefs& in() { return owner.inner_->Plain(); }
        int GetInt(std::string_view k, int d) override { return in().GetInt(k, d); }
        // The comma operator fixes the order: count first, then forward.
        void SetInt(std::string_view k, int v) override { owner.Wrote(), in().SetInt(k, v); }
        std::string GetString(std::string_view k, std::string_view d) override { return in().GetString(k, d); }
        void SetString(std::string_view k, std::string_view v) override { owner.Wrote(), in().SetString(k, v); }
        bool HasKey(std::string_view k) override { return in().HasKey(k); }
        void DeleteKey(std::string_view k) override { owner.Wrote(), in().DeleteKey(k); }
    };
    struct CountingSecure final : engine::SecurePrefs {
        explicit CountingSecure(CountingStores& o) : owner(o) {}
        CountingStores& owner;
        engine::SecurePrefs& in() { return owner.inner_->Secure(); }
        int GetInt(std::string_view k, int d) override { return in().GetInt(k, d); }
        void SetInt(std::string_view k, int v) override { owner.Wrote(), in().SetInt(k, v); }
        std::string GetString(std::string_view k, std::string_view d) override { return in().GetString(k, d); }
        void SetString(std::string_view k, std::string_view v) override { owner.Wrote(), in().SetString(k, v); }
        std::vector<int> GetIntArray(std::string_view k, int s, int f) override { return in().GetIntArray(k, s, f); }
        void SetIntArray(std::string_view k, const std::vector<int>& v) override { owner.Wrote(), in().SetIntArray(k, v); }
        bool HasKey(std::string_view k) override { return in().HasKey(k); }
        void DeleteKey(std::string_view k) override { owner.Wrote(), in().DeleteKey(k); }
        void DeleteAll() override { owner.Wrote(), in().DeleteAll(); }
    };

    std::unique_ptr<engine::PreferenceStores> inner_;
    CountingPlain plain_;
    CountingSecure secure_;
    int depth_ = 0;
};

// One seed repeats one sequence. The standard leaves the mapping of uniform_int_distribution to
// the library, so tests should compare runs or properties, not particular drawn numbers.
class SeededRandom final : public engine::RandomSource {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    // Range(0, 7) gives 0 to 6, hence the - 1 for a distribution whose upper bound is inclusive.
    // An empty range such as Range(5, 5) returns 5 without advancing gen_, but still counts as a
    // draw.
    int Range(int minInclusive, int maxExclusive) override {
        ++draws;
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    // The new generator is seeded from this one, so its numbers repeat as well. It counts its own
    // draws; taking the seed is not counted here.
    std::unique_ptr<engine::RandomSource> NewGenerator() override {
        return std::make_unique<SeededRandom>(static_cast<unsigned>(gen_()));
    }
    int draws = 0;

private:
    std::mt19937 gen_;
};

class FixedApp final : public engine::AppServices {
public:
    std::string Version() override { return version; }
    void Quit() override {}
    std::string version = "1.2.3";
};

using TempDir = engine::TempFolder;

inline std::unique_ptr<engine::PreferenceStores> OpenTestStores(const std::filesystem::path& dir) {
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    return engine::SqlitePreferenceStores::Open(options);
}

// An engine with test services: counting stores over fresh storage, a seeded generator, the
// developer log and the platform log recorded.
class GameDataTest : public ::testing::Test {
protected:
    explicit GameDataTest(unsigned seed = 12345) {
        engine::EngineSettings settings;
        settings.strict = true;
        engine_ = std::make_unique<engine::Engine>("/nonexistent", settings);
        auto counting = std::make_unique<CountingStores>(OpenTestStores(dir_.path()));
        // Taken before the move, which leaves counting null. The object itself stays where it is,
        // so the pointer remains good while services_ owns it.
        stores_ = counting.get();
        services_.prefs = std::move(counting);
        auto random = std::make_unique<SeededRandom>(seed);
        random_ = random.get();
        services_.random = std::move(random);
        auto locale = std::make_unique<engine::FixedLocaleSource>(engine::LocaleInfo{"en", "US"});
        locale_ = locale.get();
        services_.locale = std::move(locale);
        auto app = std::make_unique<FixedApp>();
        app_ = app.get();
        services_.app = std::move(app);
        services_.devLog = &devLog_;
        engine_->SetServices(&services_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::PlainPrefs& plain() { return services_.prefs->Plain(); }
    engine::SecurePrefs& secure() { return services_.prefs->Secure(); }
    // The old generator is destroyed here, so a pointer to it must not be kept. The draw count
    // starts again at zero.
    void Reseed(unsigned seed) {
        auto random = std::make_unique<SeededRandom>(seed);
        random_ = random.get();
        services_.random = std::move(random);
    }

    // Members are destroyed in reverse order: the engine goes before the services it points to,
    // those before the logs, and the folder last. Keep engine_ at the end and dir_ at the start.
    TempDir dir_;
    engine::MemoryLogSink log_;
    engine::ScopedLogSink logScope_{log_};
    engine::MemoryLogSink devLog_;
    engine::Services services_;
    CountingStores* stores_ = nullptr;
    SeededRandom* random_ = nullptr;
    engine::FixedLocaleSource* locale_ = nullptr;
    FixedApp* app_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace data_test
