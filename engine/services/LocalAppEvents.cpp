/*
 * Appends one JSON line per analytics call to a file that is opened and closed anew for each line.
 * The public calls build a line and hand it to Append, which rotates the file by size, checks what
 * it opened and writes. A failed write changes nothing the accessors report, and TellFailure logs
 * just the first problem of the object's life. Calls made before SetFolder are not written later.
 */
#include "engine/services/LocalAppEvents.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr mode_t kUserOnly = S_IRUSR | S_IWUSR;

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // A four-digit year gives 20 characters and a terminator, well within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string Line(nlohmann::json entry) {
    entry["time"] = UtcNow();
    // Event names and texts come from code; a stray byte must not stop the line being written.
    return entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

void LocalAppEvents::Init(std::function<void()> onInitialized) {
    ++initCalls_;
    Append(Line({{"call", "init"}}));
    // A failed start-up is still counted and written, as both happen above.
    if (!initSucceeds_) return;
    // Set before the callback runs, so that code in it already finds the client initialised.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void LocalAppEvents::ActivateApp() {
    ++activations_;
    Append(Line({{"call", "activate"}}));
}

void LocalAppEvents::LogEvent(const std::string& name, std::optional<float> value,
                              const std::map<std::string, std::string>& parameters) {
    events_.push_back({name, value, parameters});
    nlohmann::json entry = {{"call", "event"}, {"name", name}};
    if (value) entry["value"] = *value;
    entry["parameters"] = parameters;
    Append(Line(std::move(entry)));
}

void LocalAppEvents::SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

std::filesystem::path LocalAppEvents::filePath() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

void LocalAppEvents::Append(const std::string& line) {
    if (folder_.empty()) return;
    const std::filesystem::path path = filePath();
    std::error_code ec;
    // A missing file sets `ec`, which skips the rotation; the open below then creates it.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // At 1,048,500 bytes a 76-byte line just reaches the limit and is appended; a 77-byte line
    // moves the file away first.
    if (!ec && size + line.size() > kMaxFileBytes) {
        std::filesystem::path old = path;
        old += ".1";
        // The kept file stays the user's alone, also one an older run left open to others.
        ::chmod(path.c_str(), kUserOnly);
        // The rename replaces an earlier ".1", so one old file is kept at most. If it fails the
        // line is dropped, which keeps the file within its limit.
        if (std::rename(path.c_str(), old.c_str()) != 0) {
            TellFailure("could not be moved to " + old.string() + ": " + std::strerror(errno));
            return;
        }
    }
    // Without a wait: a pipe or a device there is no place for the events, and is left alone.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, kUserOnly);
    if (fd < 0) {
        TellFailure(std::string("could not be opened: ") +
                    (errno == ENXIO ? "it is not a regular file" : std::strerror(errno)));
        return;
    }
    struct stat st{};
    // Asks about the open descriptor, not the path, so the answer holds for the very file written
    // below.
    const bool known = fstat(fd, &st) == 0;
    if (known && !S_ISREG(st.st_mode)) {
        close(fd);
        TellFailure("could not be opened: it is not a regular file");
        return;
    }
    // The mode given to open counts only for a file it creates; an existing one is narrowed here.
    if (known && (st.st_mode & 0777) != kUserOnly) fchmod(fd, kUserOnly);
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            // Keep the file whole: a cut line is taken back.
            if (known && written > 0) {
                // `st_size` was read before the first write, so it marks the end of the earlier
                // lines.
                [[maybe_unused]] const int undone = ftruncate(fd, st.st_size);
            }
            close(fd);
            TellFailure(std::string("could not be written: ") + std::strerror(error));
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) TellFailure(std::string("could not be written: ") + std::strerror(errno));
}

void LocalAppEvents::TellFailure(const std::string& what) {
    if (failureTold_) return;
    failureTold_ = true;
    Log::Warning("App events: " + filePath().string() + " " + what + "; the game goes on without it.");
}

}  // namespace engine
