// Starts and runs the game binary for the tests that need the game itself: its status and
// standard error, and the files it leaves.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <csignal>
#include <cstdlib>

#include "engine/tests/support/FileBytes.h"

namespace binary_test {

constexpr uid_t kNobody = 65534;

using engine_test::ReadFile;
using engine_test::WriteFile;

struct GameRun {
    int status = -1;
    std::string err;
};

struct GameStart {
    bool asPlayer = false;     // as nobody when the tests run as root, so that permissions hold
    rlim_t fileLimit = 0;      // files limited to this many bytes when not 0, as on a full disk
    std::string keyFile;       // VELMORA_KEY_FILE when not empty
    // Set for the run; VELMORA_KEY_FILE and VELMORA_DATA_DIR are unset otherwise.
    std::vector<std::pair<std::string, std::string>> env;
};

// Starts the game binary with `args`: standard output to /dev/null, standard error to `errFd`
// (/dev/null when -1). Returns the child's id, or -1.
inline pid_t StartGame(const std::vector<std::string>& args, const GameStart& start = {}, int errFd = -1) {
#ifdef VELMORA_GAME_BINARY
    std::vector<char*> argv{const_cast<char*>(VELMORA_GAME_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        ::dup2(null, 1);
        if (errFd >= 0) ::close(errFd);
        if (start.asPlayer && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(120);
        if (start.fileLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{start.fileLimit, start.fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::unsetenv("VELMORA_KEY_FILE");
        ::unsetenv("VELMORA_DATA_DIR");
        if (!start.keyFile.empty()) ::setenv("VELMORA_KEY_FILE", start.keyFile.c_str(), 1);
        for (const auto& [name, value] : start.env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(VELMORA_GAME_BINARY, argv.data());
        std::_Exit(121);
    }
    return child;
#else
    (void)args;
    (void)start;
    (void)errFd;
    return -1;
#endif
}

// The exit status of a started game; 128 + the signal's number when a signal ended it.
inline int WaitGame(pid_t child) {
    if (child < 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The game binary run to its end: its status and standard error.
inline GameRun RunGame(const std::vector<std::string>& args, const GameStart& start) {
    GameRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return run;
    const pid_t child = StartGame(args, start, fds[1]);
    ::close(fds[1]);
    char buffer[4096];
    // A game that hangs is ended with SIGKILL (status 137) once it has been silent for two minutes.
    for (;;) {
        pollfd ready{fds[0], POLLIN, 0};
        if (child < 0) break;
        if (::poll(&ready, 1, 120000) == 0) {
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.err.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    run.status = WaitGame(child);
    return run;
}

// The same, as nobody when `asPlayer` and the tests run as root; with files limited to
// `fileLimit` bytes when it is not 0.
inline GameRun RunGame(const std::vector<std::string>& args, bool asPlayer = false, rlim_t fileLimit = 0) {
    GameStart start;
    start.asPlayer = asPlayer;
    start.fileLimit = fileLimit;
    return RunGame(args, start);
}

}  // namespace binary_test
