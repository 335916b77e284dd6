#pragma once
// What the benchmarks share: a log that drops everything, temporary folders and a child program.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace bench {

class NullSink : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// A new folder below the temporary folder, named `prefix` and six random characters; leaves
// the process when it cannot be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// A temporary folder removed with all it holds at the end of its scope.
struct TempDir {
    explicit TempDir(const std::string& prefix) : path(MakeTempDir(prefix)) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path path;
};

// Runs `args` (the program first) to its end, standard error to /dev/null: its exit status, or
// -1 when it did not exit.
inline int Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new data folder after a first launch of the game binary `game`, so that a later start-up
// opens the menu; leaves the process when the launch fails.
inline std::filesystem::path LaunchedDataDir(const std::string& game, const std::string& prefix) {
    const std::filesystem::path dir = MakeTempDir(prefix);
    if (Spawn({game, "--offscreen", "--frames", "60", "--data-dir", dir.string()}) != 0) std::abort();
    return dir;
}

}  // namespace bench
