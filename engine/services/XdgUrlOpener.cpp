/*
 * Spawns the opener program for an allowed address and keeps its process id until the child has
 * been waited for. Open and the destructor collect finished children without blocking, so that
 * they do not pile up as zombies; one still running at destruction is left to run.
 */
#include "engine/services/XdgUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/services/UrlPolicy.h"

extern char** environ;

namespace engine {

XdgUrlOpener::XdgUrlOpener(std::string program) : program_(std::move(program)) {}

XdgUrlOpener::~XdgUrlOpener() { ReapFinished(); }

bool XdgUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!UrlPolicy::AllowOrLog(url)) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener gets no terminal input of ours.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The argument vector needs writable char pointers, hence the copies.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number, so `rc` is read here and not errno.
    if (rc != 0) {
        Log::Error("could not start " + program_ + " to open " + url + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void XdgUrlOpener::WaitForAll() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

void XdgUrlOpener::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running and keeps the entry; an error such as ECHILD drops it,
        // since there is nothing left to wait for.
        return r == pid || (r < 0 && errno != EINTR);
    });
}

}  // namespace engine
