/*
 * Reads and writes a key file of 56 bytes: 8 of magic, 32 of secret and 16 of checksum. Read sorts
 * what it finds into a state and fills in the secret only for Loaded. Write builds the image in
 * memory, puts it into a temporary file beside the target and renames that over it, so a reader
 * meets the old file or the new one.
 */
#include "engine/prefs/PrefsKeyFile.h"

#include "engine/core/Log.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Magic, secret, checksum: a file cut short or with a flipped byte is told apart from a wrong key.
constexpr char kMagic[8] = {'V', 'C', 'P', 'K', 'E', 'Y', '1', '\n'};
constexpr std::size_t kChecksumSize = 16;
constexpr std::size_t kFileSize = sizeof(kMagic) + PrefsCipher::kSecretSize + kChecksumSize;

// Hashed without a key, because it has to be checked before any key is known.
void Checksum(const unsigned char* data, std::size_t size, unsigned char* out) {
    crypto_generichash(out, kChecksumSize, data, size, nullptr, 0);
}

// Closes its descriptor at the end of the scope; -1 stands for none. After release the caller
// closes it and can see the result.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

PrefsKeyFile::ReadResult PrefsKeyFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    struct stat st {};
    // The type is checked before the open, since opening a pipe for reading would wait for a
    // writer.
    if (::stat(path.c_str(), &st) != 0) {
        result.state = errno == ENOENT ? State::Missing : State::Unreadable;
        result.detail = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.state = State::NotAKey;
        result.detail = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        return result;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.state = State::Unreadable;
        result.detail = std::strerror(errno);
        return result;
    }
    // One byte more than a valid file, so that a longer one is read as 57 bytes and fails the size
    // check.
    unsigned char buffer[kFileSize + 1];
    std::size_t got = 0;
    while (got < sizeof(buffer)) {
        ssize_t n = ::read(fd.get(), buffer + got, sizeof(buffer) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.state = State::Unreadable;
            result.detail = std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // An empty file passes by here and becomes Damaged below, while 1 to 7 bytes count as NotAKey.
    if (got > 0 && (got < sizeof(kMagic) || std::memcmp(buffer, kMagic, sizeof(kMagic)) != 0)) {
        result.state = State::NotAKey;
        result.detail = "it does not start with a key file's header";
        sodium_memzero(buffer, sizeof(buffer));
        return result;
    }
    unsigned char sum[kChecksumSize];
    if (got == kFileSize) Checksum(buffer, sizeof(kMagic) + PrefsCipher::kSecretSize, sum);
    // The size test comes first: sum is filled only for a file of the right size.
    if (got != kFileSize || std::memcmp(buffer, kMagic, sizeof(kMagic)) != 0 ||
        sodium_memcmp(sum, buffer + sizeof(kMagic) + PrefsCipher::kSecretSize, kChecksumSize) != 0) {
        result.state = State::Damaged;
        result.detail = got == 0 ? "empty" : got != kFileSize ? "wrong size" : "checksum mismatch";
        result.empty = got == 0;
        sodium_memzero(buffer, sizeof(buffer));
        return result;
    }
    std::memcpy(result.secret.data(), buffer + sizeof(kMagic), PrefsCipher::kSecretSize);
    sodium_memzero(buffer, sizeof(buffer));
    result.state = State::Loaded;
    // Mode 0644 gives 044 here and is tightened; 0600 gives 0.
    if ((st.st_mode & 077) != 0) {
        if (::fchmod(fd.get(), 0600) == 0)
            Log::Warning("Preferences: the key file " + path.string() +
                         " was readable by other users; it is now readable by its owner only.");
        else
            Log::Warning("Preferences: the key file " + path.string() + " is readable by other users.");
    }
    return result;
}

bool PrefsKeyFile::Write(const std::filesystem::path& path, const PrefsCipher::Secret& secret, std::string& error) {
    unsigned char buffer[kFileSize];
    std::memcpy(buffer, kMagic, sizeof(kMagic));
    std::memcpy(buffer + sizeof(kMagic), secret.data(), secret.size());
    Checksum(buffer, sizeof(kMagic) + PrefsCipher::kSecretSize, buffer + sizeof(kMagic) + PrefsCipher::kSecretSize);

    // A key file named by the settings may live in a folder of its own that is not made yet.
    if (const auto folder = path.parent_path(); !folder.empty()) {
        std::error_code ec;
        // True only for a folder made just now, so one that existed keeps its mode.
        if (std::filesystem::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
    }
    const std::filesystem::path temp = path.string() + ".new";
    ::unlink(temp.c_str());
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    bool ok = fd.get() >= 0;
    // The data is synced before the rename, or the name could point to content that is not on disk
    // yet.
    if (ok) ok = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), buffer, sizeof(buffer)) && ::fsync(fd.get()) == 0;
    // Released first, so that the destructor does not close the descriptor a second time.
    if (ok) ok = ::close(fd.release()) == 0;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Taken before the unlink, which may change errno.
        error = std::strerror(errno);
        ::unlink(temp.c_str());
    }
    sodium_memzero(buffer, sizeof(buffer));
    if (!ok) return false;
    // The rename itself must survive a crash, or the database could outlive its key.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return true;
}

}  // namespace engine
