// Starts and runs the game binary for the tests that need the game itself: its status and
// standard error, and the files it leaves.
#pragma once

#include <cerrno>
#include <chrono>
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
    std::filesystem::path workDir;  // the run's working folder when not empty
};

// A run that is still going after this long hangs: it is ended with SIGKILL. Far beyond any
// run's length on a busy machine; only a hang reaches it.
constexpr int kHangSeconds = 600;

#ifdef VELMORA_GAME_BINARY
// True when nobody can start `binary` and read `assets` from where they are.
inline bool NobodyReaches(const std::filesystem::path& binary, const std::filesystem::path& assets) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(1);
        const bool reaches = ::access(binary.c_str(), X_OK) == 0 && ::access(assets.c_str(), R_OK | X_OK) == 0 &&
                             ::access((assets / "Scenes").c_str(), R_OK | X_OK) == 0;
        std::_Exit(reaches ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game as the player (nobody) starts it when the tests run as root. A clone in a folder only
// its owner may enter (root's home) keeps nobody from the built binary: then the binary and the
// assets are copied into a temporary folder nobody can enter, removed when the tests end.
class PlayerGame {
public:
    static const PlayerGame& Get() {
        static const PlayerGame game;
        return game;
    }
    std::string binary = VELMORA_GAME_BINARY;
    std::string assets;  // VELMORA_ASSETS_DIR for the run when not empty
    std::string whyNot;  // when nobody cannot start the game at all

    PlayerGame(const PlayerGame&) = delete;
    PlayerGame& operator=(const PlayerGame&) = delete;
    ~PlayerGame() {
        std::error_code ec;
        if (!copy_.empty()) std::filesystem::remove_all(copy_, ec);
    }

private:
    PlayerGame() {
        namespace fs = std::filesystem;
        const fs::path built(VELMORA_GAME_BINARY);
        const fs::path builtAssets(VELMORA_ASSETS_DIR);
        if (::geteuid() != 0 || NobodyReaches(built, builtAssets)) return;
        std::error_code ec;
        std::string folder = (fs::temp_directory_path(ec) / "velmora-game-XXXXXX").string();
        if (ec || !::mkdtemp(folder.data())) {
            whyNot = "no temporary folder to copy the game into for nobody (uid 65534)";
            return;
        }
        copy_ = folder;
        const fs::path binaryCopy = copy_ / built.filename();
        const fs::path assetsCopy = copy_ / "assets";
        fs::permissions(copy_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec, ec);
        if (!ec) fs::copy_file(built, binaryCopy, ec);
        if (!ec) fs::permissions(binaryCopy, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                                 fs::perms::group_read | fs::perms::others_read, ec);
        if (!ec) fs::copy(builtAssets, assetsCopy, fs::copy_options::recursive, ec);
        for (auto it = fs::recursive_directory_iterator(assetsCopy, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::group_read | fs::perms::others_read |
                                            (it->is_directory() ? fs::perms::group_exec | fs::perms::others_exec : fs::perms::none),
                            fs::perm_options::add, ec);
        if (ec || !NobodyReaches(binaryCopy, assetsCopy)) {
            whyNot = "nobody (uid 65534) cannot reach the game binary " + built.string() + ", nor a copy of it in " +
                     copy_.string() + (ec ? " (" + ec.message() + ")" : std::string());
            return;
        }
        binary = binaryCopy.string();
        assets = assetsCopy.string();
    }

    std::filesystem::path copy_;
};
#endif

// Why a test that runs the game as the player cannot run here; "" when it can.
inline std::string CannotRunAsPlayer() {
#ifdef VELMORA_GAME_BINARY
    return PlayerGame::Get().whyNot;
#else
    return "the game binary is not built here";
#endif
}

// Starts the game binary with `args`: standard output to /dev/null, standard error to `errFd`
// (/dev/null when -1). Returns the child's id, or -1.
inline pid_t StartGame(const std::vector<std::string>& args, const GameStart& start = {}, int errFd = -1) {
#ifdef VELMORA_GAME_BINARY
    const bool asNobody = start.asPlayer && ::geteuid() == 0;
    const PlayerGame* player = asNobody ? &PlayerGame::Get() : nullptr;
    const char* binary = player ? player->binary.c_str() : VELMORA_GAME_BINARY;
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        ::dup2(null, 1);
        if (errFd >= 0) ::close(errFd);
        if (!start.workDir.empty() && ::chdir(start.workDir.c_str()) != 0) std::_Exit(122);
        if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(120);
        if (start.fileLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{start.fileLimit, start.fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::unsetenv("VELMORA_KEY_FILE");
        ::unsetenv("VELMORA_DATA_DIR");
        if (!start.keyFile.empty()) ::setenv("VELMORA_KEY_FILE", start.keyFile.c_str(), 1);
        if (player && !player->assets.empty()) ::setenv("VELMORA_ASSETS_DIR", player->assets.c_str(), 1);
        for (const auto& [name, value] : start.env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(binary, argv.data());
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
    while (child >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&wait, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            ::kill(child, SIGKILL);
            run.err += "\n[the game hung: ended with SIGKILL after " + std::to_string(kHangSeconds) + " s]\n";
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
