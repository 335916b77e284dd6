#include "engine/prefs/SqlitePreferenceStores.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsCipher.h"
#include "engine/prefs/PrefsKeyFile.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <variant>

namespace engine {

namespace {

constexpr int kApplicationId = 0x56435550;  // "VCUP"
constexpr int kSchemaVersion = 1;
constexpr const char* kKeyIdName = "key_id";

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, TransparentHash, std::equal_to<>>;

using PlainValue = std::variant<int, std::string>;
using SecureValue = std::variant<int, std::string, std::vector<int>>;

struct SecureEntry {
    std::string sealed;
    std::optional<SecureValue> value;  // opened on first read
    bool opened = false;
};

// Sealed plaintext: a type byte, then a little-endian int, the string bytes, or the ints.
enum : unsigned char { kTagInt = 1, kTagString = 2, kTagIntArray = 3 };

void AppendInt(std::string& out, int value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xff));
}

int ReadInt(const char* p) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<int>(u);
}

std::string Encode(const SecureValue& value) {
    std::string out;
    if (const int* i = std::get_if<int>(&value)) {
        out.push_back(static_cast<char>(kTagInt));
        AppendInt(out, *i);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        out.reserve(1 + s->size());
        out.push_back(static_cast<char>(kTagString));
        out.append(*s);
    } else {
        const auto& ints = std::get<std::vector<int>>(value);
        out.reserve(1 + 4 * ints.size());
        out.push_back(static_cast<char>(kTagIntArray));
        for (int v : ints) AppendInt(out, v);
    }
    return out;
}

std::optional<SecureValue> Decode(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const unsigned char tag = static_cast<unsigned char>(bytes[0]);
    bytes.remove_prefix(1);
    switch (tag) {
        case kTagInt:
            if (bytes.size() != 4) return std::nullopt;
            return SecureValue(ReadInt(bytes.data()));
        case kTagString: return SecureValue(std::string(bytes));
        case kTagIntArray: {
            if (bytes.size() % 4 != 0) return std::nullopt;
            std::vector<int> ints(bytes.size() / 4);
            for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = ReadInt(bytes.data() + 4 * i);
            return SecureValue(std::move(ints));
        }
        default: return std::nullopt;
    }
}

class Statement {
public:
    Statement() = default;
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    void Reset() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool Exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "<file>.<reason>-<time>", with a counter when that name is taken.
std::filesystem::path AsidePath(const std::filesystem::path& file, std::string_view reason) {
    const std::string base = file.string() + "." + std::string(reason) + "-" + Timestamp();
    std::filesystem::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(candidate.string() + "-wal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return true;
        default: return rc == SQLITE_IOERR_SHORT_READ;
    }
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

class SqlitePreferenceStores::Impl {
public:
    explicit Impl(const PrefsOptions& options);
    ~Impl();

    // Plain store.
    int PlainGetInt(std::string_view key, int defaultValue);
    void PlainSetInt(std::string_view key, int value);
    std::string PlainGetString(std::string_view key, std::string_view defaultValue);
    void PlainSetString(std::string_view key, std::string_view value);
    bool PlainHasKey(std::string_view key);
    void PlainDeleteKey(std::string_view key);

    // Encrypted store.
    const SecureValue* SecureFind(std::string_view key);
    void SecureSet(std::string_view key, SecureValue value);
    void SecureDeleteKey(std::string_view key);
    void DeleteAll();

    void BeginTransaction();
    void EndTransaction();

    std::vector<std::string> notices;
    bool writable = false;        // writes reach the database
    bool secureWritable = false;  // encrypted writes too (the key is on disk)
    std::filesystem::path dbPath;
    std::filesystem::path keyPath;
    std::unique_ptr<PlainPrefs> plainView;
    std::unique_ptr<SecurePrefs> secureView;

private:
    enum class OpenResult { Ok, Damaged, InUse, Unavailable };

    void Notice(std::string message);
    OpenResult TryOpen(std::string& detail, bool readOnly);
    OpenResult OpenAndLoad(std::string& detail, std::optional<std::string>& keyId, bool readOnly);
    void OpenDatabase();
    bool LoadReadOnly(std::string& detail, std::optional<std::string>& keyId);
    void CloseDatabase();
    bool CreateSchema(std::string& detail);
    bool PrepareStatements();
    int LoadCache(std::string& detail, std::optional<std::string>& keyId);
    void SetUpKey(const std::optional<std::string>& storedKeyId);
    std::optional<std::filesystem::path> CopyDatabaseAside(std::string_view reason);
    bool MoveAside(const std::filesystem::path& file, std::string_view reason, std::filesystem::path& aside);
    void WriteKeyId();

    bool Exec(const char* sql);
    bool CanWrite() const { return db_ != nullptr && writable && !(depth_ > 0 && txFailed_); }
    void Step(sqlite3_stmt* stmt);
    void WriteFailed(int rc);
    void ReportWriteFailure(const std::string& what);

    PrefsOptions options_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<PrefsCipher> cipher_;
    KeyMap<PlainValue> plain_;
    KeyMap<SecureEntry> secure_;  // by hashed key

    int depth_ = 0;
    bool txOpen_ = false;
    bool txFailed_ = false;
    int txFailureCode_ = SQLITE_OK;
    bool writeFailureReported_ = false;
    bool decryptFailureReported_ = false;

    Statement upsertPlain_, deletePlain_, upsertSecure_, deleteSecure_, upsertMeta_;
};

// ---- open ----

SqlitePreferenceStores::Impl::Impl(const PrefsOptions& options) : options_(options) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (options_.memoryOnly) {
        cipher_ = std::make_unique<PrefsCipher>(PrefsCipher::RandomSecret());
        return;
    }
    if (options_.dataDirectory.empty()) {
        cipher_ = std::make_unique<PrefsCipher>(PrefsCipher::RandomSecret());
        Notice("Preferences: no data folder was found, so nothing is saved; settings and progress last only until the "
               "game closes.");
        return;
    }
    dbPath = options_.dataDirectory / kDatabaseFileName;
    keyPath = options_.keyFile.empty() ? options_.dataDirectory / kKeyFileName : options_.keyFile;

    std::error_code ec;
    const bool created = std::filesystem::create_directories(options_.dataDirectory, ec);
    if (ec || !std::filesystem::is_directory(options_.dataDirectory, ec)) {
        cipher_ = std::make_unique<PrefsCipher>(PrefsCipher::RandomSecret());
        Notice("Preferences: the data folder " + options_.dataDirectory.string() + " cannot be used (" +
               (ec ? ec.message() : std::string("not a folder")) +
               "); settings and progress last only until the game closes.");
        return;
    }
    if (created) ::chmod(options_.dataDirectory.c_str(), 0700);

    OpenDatabase();
}

SqlitePreferenceStores::Impl::~Impl() {
    if (depth_ > 0) Log::Warning("Preferences: closed inside a transaction scope; its writes are dropped.");
    CloseDatabase();
}

void SqlitePreferenceStores::Impl::Notice(std::string message) {
    Log::Error(message);
    if (options_.echoNoticesToStderr) std::fprintf(stderr, "%s\n", message.c_str());
    notices.push_back(std::move(message));
}

void SqlitePreferenceStores::Impl::CloseDatabase() {
    upsertPlain_.Reset();
    deletePlain_.Reset();
    upsertSecure_.Reset();
    deleteSecure_.Reset();
    upsertMeta_.Reset();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable = false;
}

bool SqlitePreferenceStores::Impl::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlitePreferenceStores::Impl::OpenResult SqlitePreferenceStores::Impl::OpenAndLoad(
    std::string& detail, std::optional<std::string>& keyId, bool readOnly) {
    OpenResult result = TryOpen(detail, readOnly);
    if (result == OpenResult::Ok) {
        const int rc = LoadCache(detail, keyId);
        if (rc == SQLITE_OK) return result;
        result = IsDamage(rc) ? OpenResult::Damaged : IsBusy(rc) ? OpenResult::InUse : OpenResult::Unavailable;
    }
    // Leave a damaged file and its journal as they are: no checkpoint into it on close.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDatabase();
    plain_.clear();
    secure_.clear();
    keyId.reset();
    return result;
}

void SqlitePreferenceStores::Impl::OpenDatabase() {
    std::optional<std::string> keyId;
    std::string detail;
    OpenResult result = OpenAndLoad(detail, keyId, false);
    if (result == OpenResult::Damaged) {
        std::filesystem::path aside;
        if (!MoveAside(dbPath, "damaged", aside)) {
            Notice("Preferences: the saved file " + dbPath.string() + " " + detail +
                   " and could not be moved aside; it is left as it is, and settings and progress last only until "
                   "the game closes.");
            SetUpKey(keyId);
            return;
        }
        Notice("Preferences: the saved file " + dbPath.string() + " " + detail + ". It was kept as " +
               aside.string() + " and the game starts with fresh settings and progress.");
        detail.clear();
        result = OpenAndLoad(detail, keyId, false);
    }
    if (result == OpenResult::Unavailable && std::filesystem::is_regular_file(dbPath)) {
        // A file that cannot be written (read-only disk) is still read, as it is.
        std::string readOnlyDetail;
        if (LoadReadOnly(readOnlyDetail, keyId)) result = OpenResult::Ok;
    }
    if (result == OpenResult::InUse) {
        Notice("Preferences: " + dbPath.string() +
               " is in use by another running copy of the game; settings and progress of this run last only "
               "until it closes.");
    } else if (result != OpenResult::Ok) {
        Notice("Preferences: " + dbPath.string() + " cannot be opened (" + detail +
               "); it is left as it is, and settings and progress last only until the game closes.");
    }
    SetUpKey(keyId);
}

// Writes that a killed run committed may still wait in the journal, which a read-only open
// leaves unread; then a private copy of the file and its journal is read instead.
bool SqlitePreferenceStores::Impl::LoadReadOnly(std::string& detail, std::optional<std::string>& keyId) {
    std::error_code ec;
    const std::filesystem::path journal = dbPath.string() + "-wal";
    const bool journalHolds =
        std::filesystem::is_regular_file(journal, ec) && std::filesystem::file_size(journal, ec) > 0;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "velmora-prefs-readonly-XXXXXX").string();
    if (!journalHolds || ::mkdtemp(folder.data()) == nullptr)
        return OpenAndLoad(detail, keyId, true) == OpenResult::Ok;

    const std::filesystem::path original = dbPath;
    const std::filesystem::path copy = std::filesystem::path(folder) / kDatabaseFileName;
    bool loaded = false;
    if (std::filesystem::copy_file(original, copy, ec) &&
        std::filesystem::copy_file(journal, copy.string() + "-wal", ec)) {
        dbPath = copy;
        loaded = OpenAndLoad(detail, keyId, false) == OpenResult::Ok;
        // Nothing is ever written back: the copy only served the reading.
        CloseDatabase();
        dbPath = original;
    }
    std::filesystem::remove_all(folder, ec);
    if (!loaded) {
        detail.clear();
        return OpenAndLoad(detail, keyId, true) == OpenResult::Ok;
    }
    ReportWriteFailure("the file " + dbPath.string() + " cannot be written");
    return true;
}

namespace {
// A file: URI for the path, with the characters that URIs reserve escaped.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}
}  // namespace

SqlitePreferenceStores::Impl::OpenResult SqlitePreferenceStores::Impl::TryOpen(std::string& detail, bool readOnly) {
    struct stat st {};
    if (::stat(dbPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            detail = "is a folder, not a file";
            return OpenResult::Damaged;
        }
        if (!S_ISREG(st.st_mode)) {
            detail = "is not a regular file";
            return OpenResult::Damaged;
        }
        int fd = ::open(dbPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            detail = std::string("cannot be read (") + std::strerror(errno) + ")";
            return OpenResult::Damaged;
        }
        ::close(fd);
    }

    int rc = readOnly ? sqlite3_open_v2(ImmutableUri(dbPath).c_str(), &db_,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                      : sqlite3_open_v2(dbPath.c_str(), &db_,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // One process owns the file: a second copy of the game cannot write behind the cache.
    Exec("PRAGMA locking_mode=EXCLUSIVE");

    auto fail = [&](int code) {
        detail = std::string("is damaged or not a preferences database (") + sqlite3_errmsg(db_) + ")";
        if (IsDamage(code)) return OpenResult::Damaged;
        detail = sqlite3_errmsg(db_);
        return IsBusy(code) ? OpenResult::InUse : OpenResult::Unavailable;
    };

    // The first read of the header: not-a-database and lock conflicts show up here.
    int applicationId = 0, schemaObjects = 0, userVersion = 0;
    {
        Statement st;
        if (!st.Prepare(db_, "SELECT (SELECT application_id FROM pragma_application_id),"
                             " (SELECT user_version FROM pragma_user_version),"
                             " (SELECT count(*) FROM sqlite_schema)"))
            return fail(sqlite3_extended_errcode(db_));
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
        applicationId = sqlite3_column_int(st.get(), 0);
        userVersion = sqlite3_column_int(st.get(), 1);
        schemaObjects = sqlite3_column_int(st.get(), 2);
    }
    {
        Statement st;
        if (!st.Prepare(db_, "PRAGMA quick_check")) return fail(sqlite3_extended_errcode(db_));
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
            detail = std::string("is damaged (") + (verdict ? verdict : "check failed") + ")";
            return OpenResult::Damaged;
        }
    }

    // A file of another program or a newer game is left exactly as it was found.
    const bool fresh = applicationId == 0 && schemaObjects == 0;
    if (!fresh && applicationId != kApplicationId) {
        detail = "is not a preferences file of this game";
        return OpenResult::Damaged;
    }
    if (userVersion > kSchemaVersion) {
        detail = "was written by a newer version of the game";
        return OpenResult::Damaged;
    }

    writable = !readOnly && sqlite3_db_readonly(db_, "main") == 0;

    if (writable) {
        Statement st;
        if (!st.Prepare(db_, "PRAGMA journal_mode=WAL")) return fail(sqlite3_extended_errcode(db_));
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (mode == nullptr || std::strcmp(mode, "wal") != 0) writable = false;
    }
    Exec("PRAGMA synchronous=FULL");

    if (fresh) {
        if (!writable) {
            detail = "the file cannot be written";
            return OpenResult::Unavailable;
        }
        if (!CreateSchema(detail)) return IsBusy(sqlite3_extended_errcode(db_)) ? OpenResult::InUse : OpenResult::Unavailable;
    }

    if (!PrepareStatements()) {
        detail = std::string("has an unexpected layout (") + sqlite3_errmsg(db_) + ")";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqlitePreferenceStores::Impl::CreateSchema(std::string& detail) {
    const std::string sql = "BEGIN;"
                            "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                            "CREATE TABLE IF NOT EXISTS secure(hkey BLOB PRIMARY KEY NOT NULL, sealed BLOB NOT NULL)"
                            " WITHOUT ROWID;"
                            "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID;"
                            "PRAGMA application_id=" +
                            std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                            ";COMMIT;";
    if (Exec(sql.c_str())) return true;
    detail = std::string("the file cannot be set up (") + sqlite3_errmsg(db_) + ")";
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
}

bool SqlitePreferenceStores::Impl::PrepareStatements() {
    return upsertPlain_.Prepare(db_, "INSERT INTO plain(key, value) VALUES(?1, ?2)"
                                     " ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
           deletePlain_.Prepare(db_, "DELETE FROM plain WHERE key = ?1") &&
           upsertSecure_.Prepare(db_, "INSERT INTO secure(hkey, sealed) VALUES(?1, ?2)"
                                      " ON CONFLICT(hkey) DO UPDATE SET sealed = excluded.sealed") &&
           deleteSecure_.Prepare(db_, "DELETE FROM secure WHERE hkey = ?1") &&
           upsertMeta_.Prepare(db_, "INSERT INTO meta(name, value) VALUES(?1, ?2)"
                                    " ON CONFLICT(name) DO UPDATE SET value = excluded.value");
}

int SqlitePreferenceStores::Impl::LoadCache(std::string& detail, std::optional<std::string>& keyId) {
    auto failed = [&](int rc) {
        detail = std::string("is damaged (") + sqlite3_errmsg(db_) + ")";
        if (!IsDamage(rc)) detail = sqlite3_errmsg(db_);
        return rc;
    };
    int rc;
    {
        Statement st;
        if (!st.Prepare(db_, "SELECT key, value FROM plain")) return failed(SQLITE_CORRUPT);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            if (key == nullptr) continue;
            std::string k(key, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
            switch (sqlite3_column_type(st.get(), 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                        plain_.insert_or_assign(std::move(k), PlainValue(static_cast<int>(v)));
                    break;
                }
                case SQLITE_TEXT: {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                    plain_.insert_or_assign(
                        std::move(k),
                        PlainValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)))));
                    break;
                }
                default: break;  // nothing this store writes
            }
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    {
        Statement st;
        if (!st.Prepare(db_, "SELECT hkey, sealed FROM secure")) return failed(SQLITE_CORRUPT);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const void* hkey = sqlite3_column_blob(st.get(), 0);
            const int hkeySize = sqlite3_column_bytes(st.get(), 0);
            const void* sealed = sqlite3_column_blob(st.get(), 1);
            const int sealedSize = sqlite3_column_bytes(st.get(), 1);
            if (hkey == nullptr || hkeySize != static_cast<int>(PrefsCipher::kHashedKeySize)) continue;
            SecureEntry entry;
            if (sealed != nullptr)
                entry.sealed.assign(static_cast<const char*>(sealed), static_cast<std::size_t>(sealedSize));
            secure_.insert_or_assign(std::string(static_cast<const char*>(hkey), static_cast<std::size_t>(hkeySize)),
                                     std::move(entry));
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    {
        Statement st;
        if (!st.Prepare(db_, "SELECT value FROM meta WHERE name = ?1")) return failed(SQLITE_CORRUPT);
        sqlite3_bind_text(st.get(), 1, kKeyIdName, -1, SQLITE_STATIC);
        rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            const void* blob = sqlite3_column_blob(st.get(), 0);
            if (blob != nullptr)
                keyId = std::string(static_cast<const char*>(blob),
                                    static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
        } else if (rc != SQLITE_DONE) {
            return failed(rc);
        }
    }
    if (!writable)
        ReportWriteFailure("the file " + dbPath.string() + " cannot be written");
    return SQLITE_OK;
}

bool SqlitePreferenceStores::Impl::MoveAside(const std::filesystem::path& file, std::string_view reason,
                                             std::filesystem::path& aside) {
    aside = AsidePath(file, reason);
    if (::rename(file.c_str(), aside.c_str()) != 0) return false;
    // The journal files belong to the damaged file; left behind they could be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = file.string() + suffix;
        if (Exists(from)) ::rename(from.c_str(), (aside.string() + suffix).c_str());
    }
    SyncDirectory(file.parent_path());
    return true;
}

std::optional<std::filesystem::path> SqlitePreferenceStores::Impl::CopyDatabaseAside(std::string_view reason) {
    if (db_ == nullptr) return std::nullopt;
    const std::filesystem::path copy = AsidePath(dbPath, reason);
    Statement st;
    if (!st.Prepare(db_, "VACUUM INTO ?1")) return std::nullopt;
    const std::string target = copy.string();
    sqlite3_bind_text(st.get(), 1, target.c_str(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_DONE) return std::nullopt;
    ::chmod(copy.c_str(), 0600);
    SyncDirectory(copy.parent_path());
    return copy;
}

void SqlitePreferenceStores::Impl::WriteKeyId() {
    if (!CanWrite()) return;
    const std::string id = cipher_->Fingerprint();
    sqlite3_stmt* st = upsertMeta_.get();
    sqlite3_bind_text(st, 1, kKeyIdName, -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    Step(st);
}

void SqlitePreferenceStores::Impl::SetUpKey(const std::optional<std::string>& storedKeyId) {
    const bool hasSecureRows = !secure_.empty();
    PrefsKeyFile::ReadResult key = PrefsKeyFile::Read(keyPath);

    if (key.state == PrefsKeyFile::State::Loaded) {
        cipher_ = std::make_unique<PrefsCipher>(key.secret);
        sodium_memzero(key.secret.data(), key.secret.size());
        secureWritable = writable;
        const std::string id = cipher_->Fingerprint();
        if (storedKeyId == id || db_ == nullptr) return;
        if (storedKeyId.has_value() && hasSecureRows) {
            const auto copy = CopyDatabaseAside("otherkey");
            Notice("Preferences: the key file " + keyPath.string() +
                   " is not the one that saved the encrypted progress in " + dbPath.string() +
                   ", so that progress reads as absent; the other settings are kept." +
                   (copy ? " A copy of the database was kept as " + copy->string() +
                               "; putting the matching key file back recovers it."
                         : std::string(" Putting the matching key file back recovers it.")));
        }
        WriteKeyId();
        return;
    }

    // No usable key: the encrypted entries cannot be opened, everything else stays.
    const char* what = key.state == PrefsKeyFile::State::Missing    ? "is missing"
                       : key.state == PrefsKeyFile::State::Damaged ? "is damaged"
                                                                    : "cannot be read";
    std::filesystem::path keyAside;
    bool keptKey = false;
    const bool canReplaceKey = db_ != nullptr && writable;
    if (canReplaceKey && key.state != PrefsKeyFile::State::Missing) keptKey = MoveAside(keyPath, "damaged", keyAside);
    std::optional<std::filesystem::path> copy;
    if (hasSecureRows && canReplaceKey) copy = CopyDatabaseAside("keyless");

    const PrefsCipher::Secret secret = PrefsCipher::RandomSecret();
    cipher_ = std::make_unique<PrefsCipher>(secret);
    std::string error;
    bool keyWritten = false;
    if (canReplaceKey && (key.state == PrefsKeyFile::State::Missing || keptKey))
        keyWritten = PrefsKeyFile::Write(keyPath, secret, error);
    else
        error = key.state == PrefsKeyFile::State::Missing ? "the preferences file cannot be written"
                                                           : "the old key file could not be moved aside";
    secureWritable = keyWritten && writable;

    if (hasSecureRows) {
        std::string message = "Preferences: the key file " + keyPath.string() + " " + what +
                              " (" + key.detail + "), so the encrypted progress saved in " + dbPath.string() +
                              " reads as absent; the other settings are kept.";
        if (copy) message += " A copy of the database was kept as " + copy->string() + ".";
        if (keptKey) message += " The old key file was kept as " + keyAside.string() + ".";
        message += " Putting the original key file back recovers that progress.";
        Notice(std::move(message));
    } else if (key.state != PrefsKeyFile::State::Missing) {
        Log::Warning("Preferences: the key file " + keyPath.string() + " " + what + " (" + key.detail +
                     "); it held nothing saved and was replaced.");
    }
    if (keyWritten) {
        WriteKeyId();
    } else if (db_ != nullptr && writable) {
        Notice("Preferences: the key file " + keyPath.string() + " cannot be written (" + error +
               "); encrypted progress lasts only until the game closes.");
    }
}

// ---- writes ----

void SqlitePreferenceStores::Impl::ReportWriteFailure(const std::string& what) {
    writable = false;
    secureWritable = false;
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    Notice("Preferences: changes cannot be saved (" + what +
           "); the disk may be full or read-only. The game goes on, and changes last only until it closes.");
}

void SqlitePreferenceStores::Impl::WriteFailed(int rc) {
    if (depth_ > 0) {
        txFailed_ = true;
        if (txFailureCode_ == SQLITE_OK) txFailureCode_ = rc;
        return;
    }
    ReportWriteFailure(sqlite3_errstr(rc));
}

void SqlitePreferenceStores::Impl::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) WriteFailed(rc);
}

void SqlitePreferenceStores::Impl::BeginTransaction() {
    if (depth_++ > 0) return;
    txFailed_ = false;
    txFailureCode_ = SQLITE_OK;
    txOpen_ = false;
    if (db_ == nullptr || !writable) return;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        txOpen_ = true;
    else
        WriteFailed(sqlite3_extended_errcode(db_));
}

void SqlitePreferenceStores::Impl::EndTransaction() {
    if (depth_ == 0) {
        Log::Warning("Preferences: a transaction scope ended that was never begun.");
        return;
    }
    if (--depth_ > 0) return;
    if (!txOpen_) {
        if (txFailed_) ReportWriteFailure(sqlite3_errstr(txFailureCode_));
        return;
    }
    txOpen_ = false;
    if (!txFailed_) {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
        txFailureCode_ = sqlite3_extended_errcode(db_);
    }
    // Nothing of a failed scope reaches the file: it is all or nothing.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    ReportWriteFailure(sqlite3_errstr(txFailureCode_));
}

// ---- plain store ----

int SqlitePreferenceStores::Impl::PlainGetInt(std::string_view key, int defaultValue) {
    auto it = plain_.find(key);
    if (it == plain_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void SqlitePreferenceStores::Impl::PlainSetInt(std::string_view key, int value) {
    auto it = plain_.find(key);
    if (it == plain_.end())
        plain_.emplace(std::string(key), PlainValue(value));
    else
        it->second = value;
    if (!CanWrite()) return;
    sqlite3_stmt* st = upsertPlain_.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, value);
    Step(st);
}

std::string SqlitePreferenceStores::Impl::PlainGetString(std::string_view key, std::string_view defaultValue) {
    auto it = plain_.find(key);
    if (it == plain_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SqlitePreferenceStores::Impl::PlainSetString(std::string_view key, std::string_view value) {
    auto it = plain_.find(key);
    if (it == plain_.end())
        plain_.emplace(std::string(key), PlainValue(std::string(value)));
    else
        it->second = std::string(value);
    if (!CanWrite()) return;
    sqlite3_stmt* st = upsertPlain_.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Step(st);
}

bool SqlitePreferenceStores::Impl::PlainHasKey(std::string_view key) { return plain_.find(key) != plain_.end(); }

void SqlitePreferenceStores::Impl::PlainDeleteKey(std::string_view key) {
    auto it = plain_.find(key);
    if (it != plain_.end()) plain_.erase(it);
    if (!CanWrite()) return;
    sqlite3_stmt* st = deletePlain_.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(st);
}

// ---- encrypted store ----

const SecureValue* SqlitePreferenceStores::Impl::SecureFind(std::string_view key) {
    const std::string hashed = cipher_->HashKey(key);
    auto it = secure_.find(hashed);
    if (it == secure_.end()) return nullptr;
    SecureEntry& entry = it->second;
    if (!entry.opened) {
        entry.opened = true;
        if (auto plaintext = cipher_->Open(hashed, entry.sealed)) {
            entry.value = Decode(*plaintext);
            sodium_memzero(plaintext->data(), plaintext->size());
        }
        if (!entry.value) {
            if (!decryptFailureReported_) {
                decryptFailureReported_ = true;
                Log::Warning("Preferences: an encrypted value could not be opened and reads as its default.");
            }
        }
    }
    return entry.value ? &*entry.value : nullptr;
}

void SqlitePreferenceStores::Impl::SecureSet(std::string_view key, SecureValue value) {
    std::string hashed = cipher_->HashKey(key);
    std::string plaintext = Encode(value);
    SecureEntry entry;
    entry.sealed = cipher_->Seal(hashed, plaintext);
    sodium_memzero(plaintext.data(), plaintext.size());
    entry.value = std::move(value);
    entry.opened = true;
    auto [it, inserted] = secure_.insert_or_assign(std::move(hashed), std::move(entry));
    (void)inserted;
    if (!CanWrite() || !secureWritable) return;
    sqlite3_stmt* st = upsertSecure_.get();
    sqlite3_bind_blob(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, it->second.sealed.data(), static_cast<int>(it->second.sealed.size()), SQLITE_STATIC);
    Step(st);
}

void SqlitePreferenceStores::Impl::SecureDeleteKey(std::string_view key) {
    const std::string hashed = cipher_->HashKey(key);
    secure_.erase(hashed);
    if (!CanWrite() || !secureWritable) return;
    sqlite3_stmt* st = deleteSecure_.get();
    sqlite3_bind_blob(st, 1, hashed.data(), static_cast<int>(hashed.size()), SQLITE_STATIC);
    Step(st);
}

void SqlitePreferenceStores::Impl::DeleteAll() {
    plain_.clear();
    secure_.clear();
    BeginTransaction();
    if (CanWrite()) {
        const int rc = sqlite3_exec(db_, "DELETE FROM plain; DELETE FROM secure;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) WriteFailed(sqlite3_extended_errcode(db_));
    }
    EndTransaction();
}

// ---- the two stores over the one storage ----

namespace {

class PlainView final : public PlainPrefs {
public:
    explicit PlainView(SqlitePreferenceStores::Impl& impl) : impl_(impl) {}
    int GetInt(std::string_view key, int defaultValue) override { return impl_.PlainGetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override { impl_.PlainSetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return impl_.PlainGetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { impl_.PlainSetString(key, value); }
    bool HasKey(std::string_view key) override { return impl_.PlainHasKey(key); }
    void DeleteKey(std::string_view key) override { impl_.PlainDeleteKey(key); }

private:
    SqlitePreferenceStores::Impl& impl_;
};

class SecureView final : public SecurePrefs {
public:
    explicit SecureView(SqlitePreferenceStores::Impl& impl) : impl_(impl) {}
    int GetInt(std::string_view key, int defaultValue) override {
        const SecureValue* value = impl_.SecureFind(key);
        const int* i = value ? std::get_if<int>(value) : nullptr;
        return i ? *i : defaultValue;
    }
    void SetInt(std::string_view key, int value) override { impl_.SecureSet(key, SecureValue(value)); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        const SecureValue* value = impl_.SecureFind(key);
        const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
        return s ? *s : std::string(defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        impl_.SecureSet(key, SecureValue(std::string(value)));
    }
    std::vector<int> GetIntArray(std::string_view key, int size, int fill) override {
        const SecureValue* value = impl_.SecureFind(key);
        const auto* ints = value ? std::get_if<std::vector<int>>(value) : nullptr;
        if (ints) return *ints;
        return std::vector<int>(static_cast<std::size_t>(size > 0 ? size : 0), fill);
    }
    void SetIntArray(std::string_view key, const std::vector<int>& values) override {
        impl_.SecureSet(key, SecureValue(values));
    }
    bool HasKey(std::string_view key) override { return impl_.SecureFind(key) != nullptr; }
    void DeleteKey(std::string_view key) override { impl_.SecureDeleteKey(key); }
    void DeleteAll() override { impl_.DeleteAll(); }

private:
    SqlitePreferenceStores::Impl& impl_;
};

}  // namespace

SqlitePreferenceStores::SqlitePreferenceStores(const PrefsOptions& options)
    : impl_(std::make_unique<Impl>(options)) {
    impl_->plainView = std::make_unique<PlainView>(*impl_);
    impl_->secureView = std::make_unique<SecureView>(*impl_);
}

SqlitePreferenceStores::~SqlitePreferenceStores() = default;

std::unique_ptr<SqlitePreferenceStores> SqlitePreferenceStores::Open(const PrefsOptions& options) {
    return std::make_unique<SqlitePreferenceStores>(options);
}

PlainPrefs& SqlitePreferenceStores::Plain() { return *impl_->plainView; }
SecurePrefs& SqlitePreferenceStores::Secure() { return *impl_->secureView; }
void SqlitePreferenceStores::BeginTransaction() { impl_->BeginTransaction(); }
void SqlitePreferenceStores::EndTransaction() { impl_->EndTransaction(); }
const std::vector<std::string>& SqlitePreferenceStores::Notices() const { return impl_->notices; }
bool SqlitePreferenceStores::Persistent() const { return impl_->writable; }
bool SqlitePreferenceStores::SecurePersistent() const { return impl_->writable && impl_->secureWritable; }
const std::filesystem::path& SqlitePreferenceStores::DatabasePath() const { return impl_->dbPath; }
const std::filesystem::path& SqlitePreferenceStores::KeyFilePath() const { return impl_->keyPath; }

}  // namespace engine
