#include "engine/services/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one name.
constexpr int kMostLinks = 40;

// "" when what stands at `target` now may be replaced (a regular file, or nothing).
std::string RefusalOf(const fs::path& target, const fs::path& asked) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    const std::string name = "\"" + asked.string() + "\"";
    if (S_ISDIR(st.st_mode)) return "names a folder, not a file: " + name;
    if (S_ISLNK(st.st_mode)) return "names a chain of links that does not end in a file: " + name;
    return "names a device or other special file, not a file: " + name;
}

}  // namespace

std::string OutputFile::Refusal(const fs::path& path) { return RefusalOf(Target(path), path); }

fs::path OutputFile::Target(const fs::path& path) {
    fs::path at = path;
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) return at;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

void OutputFile::Write(const fs::path& path, const std::function<void(const fs::path& temporary)>& fill, mode_t mode) {
    const fs::path target = Target(path);
    if (std::string why = RefusalOf(target, path); !why.empty()) throw Refused(why);
    const fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& what, int error) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + path.string() + ": " + what +
                                 (error ? std::string(" (") + std::strerror(error) + ")" : std::string()));
    };
    // A name left by a stopped run of the same process id is not ours to append to.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) fail("cannot create its temporary file", errno);
    ::close(fd);
    try {
        fill(temp);
    } catch (const std::exception& e) {
        fail(e.what(), 0);
    }
    fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot flush its temporary file", errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("flushing", error);
    }
    if (::close(fd) != 0) fail("closing", errno);
    // What stands there may have changed while the content was made.
    if (std::string why = RefusalOf(target, path); !why.empty()) {
        ::unlink(temp.c_str());
        throw Refused(why);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("renaming its temporary file", errno);
}

void OutputFile::Write(const fs::path& path, std::string_view text, mode_t mode) {
    Write(
        path,
        [text](const fs::path& temporary) {
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) throw std::runtime_error(std::string("opening its temporary file (") + std::strerror(errno) + ")");
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    const int error = n < 0 ? errno : EIO;
                    ::close(fd);
                    throw std::runtime_error(std::string("writing (") + std::strerror(error) + ")");
                }
                done += static_cast<std::size_t>(n);
            }
            if (::close(fd) != 0) throw std::runtime_error(std::string("closing (") + std::strerror(errno) + ")");
        },
        mode);
}

}  // namespace engine
