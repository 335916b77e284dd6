/*
 * Game writes pass through two thin wrappers that turn each one into a small JSON record and hand
 * it, with the real store call, to SaveLog::Write. Records gather in `unit_` until the outermost
 * transaction ends. EndTransaction then appends the pending line, lets the store finish, and
 * appends the outcome under the same number. Reads go straight to the wrapped stores and leave no
 * trace in the log.
 */
#include "app/SaveLog.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "engine/sdl/CommandLine.h"

namespace {

using nlohmann::json;

class LoggedPlain final : public engine::PlainPrefs {
public:
    explicit LoggedPlain(SaveLog& log) : log_(log) {}
    int GetInt(std::string_view key, int defaultValue) override { return Inner().GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override {
        // The lambda may capture `key` and `value` by reference because Write runs it before
        // returning; the record keeps its own copy for the later log line.
        log_.Write(json{{"s", "plain"}, {"k", key}, {"i", value}}, [&] { Inner().SetInt(key, value); });
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return Inner().GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        log_.Write(json{{"s", "plain"}, {"k", key}, {"t", value}}, [&] { Inner().SetString(key, value); });
    }
    bool HasKey(std::string_view key) override { return Inner().HasKey(key); }
    void DeleteKey(std::string_view key) override {
        log_.Write(json{{"s", "plain"}, {"k", key}, {"deleted", true}}, [&] { Inner().DeleteKey(key); });
    }

private:
    engine::PlainPrefs& Inner() { return log_.Stores().Plain(); }
    SaveLog& log_;
};

class LoggedSecure final : public engine::SecurePrefs {
public:
    explicit LoggedSecure(SaveLog& log) : log_(log) {}
    int GetInt(std::string_view key, int defaultValue) override { return Inner().GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override {
        log_.Write(json{{"s", "secure"}, {"k", key}, {"i", value}}, [&] { Inner().SetInt(key, value); });
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return Inner().GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        log_.Write(json{{"s", "secure"}, {"k", key}, {"t", value}}, [&] { Inner().SetString(key, value); });
    }
    std::vector<int> GetIntArray(std::string_view key, int size, int fill) override {
        return Inner().GetIntArray(key, size, fill);
    }
    void SetIntArray(std::string_view key, const std::vector<int>& values) override {
        log_.Write(json{{"s", "secure"}, {"k", key}, {"a", values}}, [&] { Inner().SetIntArray(key, values); });
    }
    bool HasKey(std::string_view key) override { return Inner().HasKey(key); }
    void DeleteKey(std::string_view key) override {
        log_.Write(json{{"s", "secure"}, {"k", key}, {"deleted", true}}, [&] { Inner().DeleteKey(key); });
    }
    void DeleteAll() override {
        // Unlike the other records, this one has neither "s" nor "k", so a reader of the log must
        // recognise it by "all".
        log_.Write(json{{"all", "deleted"}}, [&] { Inner().DeleteAll(); });
    }

private:
    engine::SecurePrefs& Inner() { return log_.Stores().Secure(); }
    SaveLog& log_;
};

}  // namespace

SaveLog::SaveLog(std::unique_ptr<engine::SqlitePreferenceStores> stores, const std::string& file)
    : stores_(std::move(stores)),
      file_(file),
      plain_(std::make_unique<LoggedPlain>(*this)),
      secure_(std::make_unique<LoggedSecure>(*this)) {
    // Appending keeps earlier runs' lines, but `units_` starts from zero in each object, so
    // numbers repeat within a reused file. Opening a named pipe blocks here until a reader opens
    // it.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw engine::BadOptionError("option --save-log: cannot open " + file + " (" + std::strerror(errno) + ")");
}

SaveLog::~SaveLog() {
    if (fd_ >= 0) ::close(fd_);
}

engine::PlainPrefs& SaveLog::Plain() { return *plain_; }
engine::SecurePrefs& SaveLog::Secure() { return *secure_; }

void SaveLog::BeginTransaction() {
    // Only the outermost scope starts a new unit; nested scopes add to it, while the store is
    // still told of every level.
    if (depth_++ == 0) unit_ = json::array();
    stores_->BeginTransaction();
}

void SaveLog::EndTransaction() {
    if (depth_ == 0) {
        stores_->EndTransaction();
        return;
    }
    // Begin, Begin, End, End takes `depth_` through 1, 2, 1, 0, so only the last End logs. A scope
    // without writes uses up no number.
    if (--depth_ > 0 || unit_.empty()) {
        stores_->EndTransaction();
        return;
    }
    const long n = ++units_;
    Append(json{{"pending", n}, {"writes", unit_}});
    unit_ = json::array();
    stores_->EndTransaction();
    // Both stores must be persistent: a unit with only plain writes is still "unsaved" if the
    // secure store is not.
    const bool kept = stores_->Persistent() && stores_->SecurePersistent();
    Append(json{{kept ? "saved" : "unsaved", n}});
}

void SaveLog::Append(const nlohmann::json& line) {
    if (fd_ < 0) return;
    // Without an indent argument, dump escapes line breaks inside strings, so a unit stays on one
    // line.
    const std::string text = line.dump() + "\n";
    // The file may be a pipe whose reader goes away: that ends the log, not the game, so the
    // signal such a write raises is held back and taken here.
    sigset_t brokenPipe, before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) {
            // The zero timeout collects a pending SIGPIPE without waiting. Left pending, it would
            // be delivered once the old mask is restored below.
            const timespec now{};
            ::sigtimedwait(&brokenPipe, nullptr, &now);
            std::fprintf(stderr, "velmora-cup: --save-log %s: nobody reads it any more; the log ends here\n", file_.c_str());
            ::close(fd_);
            // Later Append calls return at once, and the destructor does not close the descriptor
            // again.
            fd_ = -1;
        }
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
