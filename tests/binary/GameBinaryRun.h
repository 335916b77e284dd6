// Runs the game binary for the binary-level tests: its status and standard error.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <csignal>
#include <cstdlib>

namespace binary_test {

constexpr uid_t kNobody = 65534;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct GameRun {
    int status = -1;
    std::string err;
};

// The game binary; as nobody when `asPlayer` and the tests run as root; with files limited to
// `fileLimit` bytes when it is not 0.
inline GameRun RunGame(const std::vector<std::string>& args, bool asPlayer = false, rlim_t fileLimit = 0) {
    GameRun run;
#ifdef VELMORA_GAME_BINARY
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        if (asPlayer && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(120);
        if (fileLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::unsetenv("VELMORA_KEY_FILE");
        ::unsetenv("VELMORA_DATA_DIR");
        std::vector<char*> argv{const_cast<char*>(VELMORA_GAME_BINARY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(VELMORA_GAME_BINARY, argv.data());
        std::_Exit(121);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof(buffer))) > 0;) run.err.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#else
    (void)args;
    (void)asPlayer;
    (void)fileLimit;
#endif
    return run;
}

}  // namespace binary_test
