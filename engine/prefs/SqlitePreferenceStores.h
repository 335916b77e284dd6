#pragma once
// The preference stores on one SQLite file (WAL, full sync) with a write-through cache,
// the encrypted entries sealed with libsodium under a secret kept in a key file. When the key
// changes, the new key is also kept beside the key file ("<key file>.other-<id>"), so values
// sealed with either key read back whichever key file the player puts in place.

#include "engine/prefs/PreferenceStores.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

struct PrefsOptions {
    // Folder of the database and, by default, of the key file (see DataDirectory).
    // Empty: nothing is saved; the stores live in memory for the run.
    std::filesystem::path dataDirectory;
    // Another key file than "prefs.key" beside the database. A file there that is not one of
    // the game's key files is never moved or written over (an empty one becomes the key).
    std::filesystem::path keyFile;
    // Also print notices straight to standard error, for apps whose log sink is not stderr.
    bool echoNoticesToStderr = false;
    // Tests and tools: keep everything in memory and say nothing about it (dataDirectory is ignored).
    bool memoryOnly = false;
    // The names the encrypted store may hold. With them, when the key in place is not the one
    // that saved last and that one is known, what it saved is sealed again under the key in place.
    std::function<std::vector<std::string>()> secureKeyNames;
    // Tests: called with the name of each step of recovering a damaged save, before it is taken.
    std::function<void(std::string_view step)> recoveryStep;
};

// Main thread only, like every caller of the stores; one process owns the file at a time.
class SqlitePreferenceStores final : public PreferenceStores {
public:
    static constexpr const char* kDatabaseFileName = "prefs.db";
    static constexpr const char* kKeyFileName = "prefs.key";

    // Never fails: damaged, unreadable or empty files are reported (Notices) and set aside whole;
    // what a damaged one still holds is carried into the fresh one, which is built beside it
    // ("prefs.db.recovering") and takes its name only once complete.
    explicit SqlitePreferenceStores(const PrefsOptions& options);
    ~SqlitePreferenceStores() override;
    SqlitePreferenceStores(const SqlitePreferenceStores&) = delete;
    SqlitePreferenceStores& operator=(const SqlitePreferenceStores&) = delete;

    static std::unique_ptr<SqlitePreferenceStores> Open(const PrefsOptions& options);

    PlainPrefs& Plain() override;
    SecurePrefs& Secure() override;
    void BeginTransaction() override;
    void EndTransaction() override;

    // What went wrong with the saved state, in plain words, each said once (also logged as errors).
    const std::vector<std::string>& Notices() const;
    // False once writes stopped reaching the disk; values then live in memory for the run.
    bool Persistent() const;
    // False when encrypted values are kept in memory only (no usable key file).
    bool SecurePersistent() const;
    const std::filesystem::path& DatabasePath() const;
    const std::filesystem::path& KeyFilePath() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
