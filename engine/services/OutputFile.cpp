#include "engine/services/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one name.
constexpr int kMostLinks = 40;

// "" for a regular file, else why a file of this type is not written.
std::string RefusalFor(mode_t type, const fs::path& asked) {
    const std::string name = "\"" + asked.string() + "\"";
    if (S_ISREG(type)) return "";
    if (S_ISDIR(type)) return "names a folder, not a file: " + name;
    if (S_ISLNK(type)) return "names a chain of links that does not end in a file: " + name;
    return "names a device or other special file, not a file: " + name;
}

// "" when what stands at `target` now may be replaced (a regular file, or nothing).
std::string RefusalOf(const fs::path& target, const fs::path& asked) {
    struct stat st {};
    return ::lstat(target.c_str(), &st) != 0 ? "" : RefusalFor(st.st_mode, asked);
}

// 0 once all of `text` is written to `fd`, else the error.
int WriteAll(int fd, std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) throw std::runtime_error("reading its temporary file back");
    return content;
}

// Through the link, into the file it names; what is opened is looked at before it is touched, so
// that a pipe or a device put at the link's end meanwhile is left alone.
void WriteInPlace(const fs::path& link, std::string_view content, mode_t mode) {
    auto fail = [&](const std::string& what, int error) {
        throw std::runtime_error("cannot write " + link.string() + ": " + what + " (" + std::strerror(error) + ")");
    };
    const int fd = ::open(link.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno == EISDIR) throw OutputFile::Refused(RefusalFor(S_IFDIR, link));
    // A pipe nobody reads cannot even be opened for writing.
    if (fd < 0 && errno == ENXIO) throw OutputFile::Refused(RefusalFor(S_IFIFO, link));
    if (fd < 0) fail("opening the file it leads to", errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw OutputFile::Refused(RefusalFor(st.st_mode, link));
    }
    int error = ::ftruncate(fd, 0) != 0 ? errno : WriteAll(fd, content);
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) fail("writing the file it leads to", error);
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
    std::error_code ec;
    const bool linked = fs::is_symlink(fs::symlink_status(path, ec));
    const fs::path target = Target(path);
    if (std::string why = RefusalOf(target, path); !why.empty()) throw Refused(why);
    // Beside the name, to be renamed over it; for a link, where it can be made, to be copied.
    fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
    if (linked) temp = fs::temp_directory_path(ec) / ("velmora-output-" + std::to_string(::getpid()));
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
    if (linked) {
        std::string content;
        try {
            content = ReadAll(temp);
        } catch (const std::exception& e) {
            fail(e.what(), 0);
        }
        ::unlink(temp.c_str());
        WriteInPlace(path, content, mode);
        return;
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
            const int error = WriteAll(fd, text);
            if (::close(fd) != 0 && !error) throw std::runtime_error(std::string("closing (") + std::strerror(errno) + ")");
            if (error) throw std::runtime_error(std::string("writing (") + std::strerror(error) + ")");
        },
        mode);
}

}  // namespace engine
