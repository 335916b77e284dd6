#pragma once
// Shared helpers of the preference store tests: a temporary data folder and raw database access.

#include "engine/headless/TempFolder.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace prefs_test {

using TempDir = engine::TempFolder;

// The encrypted keys the tests use, as the game gives the store its own.
inline std::vector<std::string> TestKeyNames() {
    return {"Clues", "lastColor", "GameRated", "DayLevelUnlocked10", "CurrentWords1012", "CurrentWords1013"};
}

inline std::unique_ptr<engine::SqlitePreferenceStores> OpenStores(const std::filesystem::path& dir,
                                                                  const std::filesystem::path& keyFile = {}) {
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    options.keyFile = keyFile;
    options.secureKeyNames = TestKeyNames;
    return engine::SqlitePreferenceStores::Open(options);
}

using engine_test::ReadFile;
using engine_test::WriteFile;

// Files of the folder whose names start with `prefix` (the asides of a file).
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// The names in a folder, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Permission bits of a file (without the file type).
inline unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

constexpr uid_t kNobody = 65534;

// Runs `step` as an ordinary user, whom file permissions bind: directly when the tests are not
// root, else in a child as nobody, after handing it the folders (its failures print there).
inline void AsPlayer(const std::vector<std::filesystem::path>& folders, const std::function<void()>& step) {
    if (::geteuid() != 0) {
        step();
        return;
    }
    for (const auto& folder : folders) {
        ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNobody), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    EXPECT_EXIT(
        {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
            step();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A raw connection for looking at what the store left on disk (the store must be closed).
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }
    bool ok() const { return db_ != nullptr; }

    // First column of the first row, as text; "" when there is none or the query fails.
    std::string Scalar(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0) != nullptr)
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    bool Exec(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_test
