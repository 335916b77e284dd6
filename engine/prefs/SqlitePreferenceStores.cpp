/*
 * Keeps two key-value stores in one SQLite file behind in-memory maps: reads come from the maps,
 * and a write changes the map first and then the database while that is writable. At start the
 * file is checked and loaded, a damaged one is set aside with what can be read carried into a
 * fresh one, and then the key for the encrypted values is settled. Encrypted rows are loaded
 * sealed and opened on first read, under the current key or one kept from earlier. When saving
 * fails, the stores go on in memory and a notice says so.
 */
#include "engine/prefs/SqlitePreferenceStores.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlainIntArray.h"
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
#include <algorithm>
#include <unordered_map>
#include <variant>

namespace engine {

namespace {

constexpr int kApplicationId = 0x56435550;  // "VCUP"
// Written as user_version. TryOpen refuses a file with a higher number, and ReadSalvage does not
// carry its rows over.
constexpr int kSchemaVersion = 1;
// Names the meta row with the fingerprint of the key that saved last; SetUpKey compares it with
// the key file it finds.
constexpr const char* kKeyIdName = "key_id";
// Left in a fresh save built from a damaged one, until the run that opens it has said so.
constexpr const char* kRecoveryNoticeName = "recovery_notice";
// Names the meta row with the path the damaged save is moved to. It is written in the same
// transaction as the salvaged rows, so FinishRecovery takes its presence as the sign of a complete
// build.
constexpr const char* kKeptAsName = "kept_as";

// Shared by CreateSchema and BuildRecovery, which both run it inside a transaction, so the tables
// and the two header numbers appear together or not at all. The value column of plain has no
// declared type on purpose of the loaders: an int stays an INTEGER and a string stays TEXT, and
// that storage class is how LoadCache and ReadSalvage tell them apart.
std::string SchemaSql() {
    return "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
           "CREATE TABLE IF NOT EXISTS secure(hkey BLOB PRIMARY KEY NOT NULL, sealed BLOB NOT NULL) WITHOUT ROWID;"
           "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID;"
           "PRAGMA application_id=" +
           std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
}

struct TransparentHash {
    using is_transparent = void;
    // Hashes a string_view as such; with the transparent equal_to<> below, a lookup needs no
    // temporary std::string.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, TransparentHash, std::equal_to<>>;

using PlainValue = std::variant<int, std::string>;
using SecureValue = std::variant<int, std::string, std::vector<int>>;

// One encrypted row, held sealed until somebody asks for it. When opened is true and value is
// empty, the row either could not be opened or holds a deletion; both read as absent, and the
// entry is not tried again.
struct SecureEntry {
    std::string sealed;
    std::optional<SecureValue> value;  // opened on first read
    bool opened = false;
};

// Sealed plaintext: a type byte, then a little-endian int, the string bytes, or the ints.
// A deletion made while values of an unknown key remain is kept as a sealed tag alone, so that
// the other key's value does not come back when its key does.
enum : unsigned char { kTagInt = 1, kTagString = 2, kTagIntArray = 3, kTagDeleted = 4 };

// An empty string is sealed as a single byte too, but with kTagString, so the tag has to be
// compared as well as the size.
bool IsDeletion(std::string_view plaintext) {
    return plaintext.size() == 1 && static_cast<unsigned char>(plaintext[0]) == kTagDeleted;
}

// Goes through an unsigned type so that the shifts are well defined for negative numbers. 258 is
// appended as 02 01 00 00, and -1 as ff ff ff ff.
void AppendInt(std::string& out, int value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xff));
}

// Starts at the last byte, so 02 01 00 00 becomes 0, 0, 1 and then 1 * 256 + 2 = 258. The unsigned
// char cast keeps a byte above 0x7f from spreading its sign over the higher bits.
int ReadInt(const char* p) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<int>(u);
}

// An array is stored without a count: two ints make 1 + 2 * 4 = 9 bytes, and Decode works the
// length out from the size. An empty array is the tag alone and comes back as an empty array, not
// as absent.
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

// Gives nothing for an empty input, an unknown tag or a size that does not fit the tag.
// kTagDeleted ends in the default case as well, so a caller that must tell a deletion from damage
// asks IsDeletion first.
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

// Owns one prepared statement and finalizes it at the end of the scope. Preparing again drops the
// statement held before, and Reset on an empty one does nothing, since sqlite3_finalize accepts
// null.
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

// Uses lstat, so a link counts as present even when its target is gone. The name is then neither
// picked as free by AsidePath nor filled by CreatePrivateFile.
bool Exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "<file>.<reason>-<time>", with a counter when that name is taken.
std::filesystem::path AsidePath(const std::filesystem::path& file, std::string_view reason) {
    // The time has a resolution of one second, so a second file set aside within it gets "-2", the
    // next "-3". The name with "-wal" must be free too, because a journal moves along under it.
    const std::string base = file.string() + "." + std::string(reason) + "-" + Timestamp();
    std::filesystem::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(candidate.string() + "-wal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Makes a rename in this folder survive a power loss. It is a best effort: a folder that cannot be
// opened is passed over in silence, as the rename itself has already happened.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The low byte is SQLite's primary code, so extended kinds of corruption match as well. A short
// read is compared with its full code instead: its low byte is the plain SQLITE_IOERR, which also
// covers disk trouble that says nothing against the file.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return true;
        default: return rc == SQLITE_IOERR_SHORT_READ;
    }
}

// What SQLite says of a header field no version of it writes (a schema format above 4): the
// file is damaged, not a save of some other build to be left alone.
bool IsUnsupportedFormat(sqlite3* db, int rc) {
    // SQLite gives only the general SQLITE_ERROR for this case, which leaves the message text to
    // tell it by.
    return (rc & 0xff) == SQLITE_ERROR && db != nullptr && std::string_view(sqlite3_errmsg(db)) == "unsupported file format";
}

// A lock held by another connection, which is no fault of the file: the caller leaves the save in
// place instead of setting it aside.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A notice is one line, whatever a library put in the text it gave.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

// The checks with no cap on what they report: past the default 100 errors they stop before
// naming the pages that a damaged page cut off, which are lost too.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check(1000000)";
constexpr const char* kQuickCheck = "PRAGMA quick_check(1000000)";

// The check's report in a few words: "3 damaged pages" rather than its lines.
std::string SummariseCheck(const std::vector<std::string>& rows) {
    // Collects each page number once and counts the lines that report a problem. The lines "Tree 3
    // page 7 cell 2: ...", "Tree 3 page 7: ..." and "Page 9: never used" give the pages 7 and 9,
    // so the result is "2 damaged pages". Without any page number the count of problems is told
    // instead.
    std::vector<long> pages;
    int problems = 0;
    for (const std::string& row : rows) {
        std::size_t start = 0;
        // One row may hold several lines. At the end of the row, start becomes size + 1 and the
        // loop stops, which also covers an empty row.
        while (start <= row.size()) {
            std::size_t end = row.find('\n', start);
            if (end == std::string::npos) end = row.size();
            const std::string line = row.substr(start, end - start);
            start = end + 1;
            // Lines that begin with "***" are headings of the report and no problems of their own.
            if (line.empty() || line.rfind("***", 0) == 0) continue;
            ++problems;
            // Searches for "age " and looks at the letter before it, so "page " and "Page " both
            // match while a word such as "usage " does not.
            for (std::size_t at = 0; (at = line.find("age ", at)) != std::string::npos; at += 4) {
                if (at == 0 || (line[at - 1] != 'p' && line[at - 1] != 'P')) continue;
                char* after = nullptr;
                const long page = std::strtol(line.c_str() + at + 4, &after, 10);
                // strtol leaves after where it began when no digits follow, and such a mention is
                // not taken as a page.
                if (after != line.c_str() + at + 4 && page > 0 &&
                    std::find(pages.begin(), pages.end(), page) == pages.end())
                    pages.push_back(page);
            }
        }
    }
    if (!pages.empty()) return std::to_string(pages.size()) + (pages.size() == 1 ? " damaged page" : " damaged pages");
    if (problems <= 1) return "it fails the database check";
    return "the database check finds " + std::to_string(problems) + " problems";
}

// What the first bytes of a file say about it, read without SQLite.
struct FileHeader {
    // Stays false for whatever cannot be recognised: a file that is absent, too short, no regular
    // file or of another format. The two numbers mean something only when it is true.
    bool sqlite = false;
    std::uint32_t applicationId = 0;
    std::uint32_t userVersion = 0;
};

// Looks at the file without SQLite, so neither the file nor its journal is changed by the look.
FileHeader ReadHeader(const std::filesystem::path& path) {
    FileHeader header;
    // O_NONBLOCK keeps the open from waiting when the path is a pipe; the fstat below then turns
    // it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return header;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return header;
    }
    unsigned char bytes[100];
    const ssize_t got = ::pread(fd, bytes, sizeof(bytes), 0);
    ::close(fd);
    // The comparison covers 16 bytes, the 15 visible characters and the zero that ends them, as
    // the format requires.
    if (got != static_cast<ssize_t>(sizeof(bytes)) || std::memcmp(bytes, "SQLite format 3", 16) != 0) return header;
    // SQLite stores its header fields with the highest byte first, whatever the machine: 00 00 01
    // 02 is 258. The user version lies at offset 60 and the application id at 68.
    auto bigEndian = [&](int at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    header.sqlite = true;
    header.userVersion = bigEndian(60);
    header.applicationId = bigEndian(68);
    return header;
}

// Follows links, and gives nothing for a path that is absent or no regular file. Comparing the
// result with 0 is therefore true just for an existing, empty, regular file, which the callers
// rely on.
std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(st.st_size);
}

// The loop variable is unsigned, so the shift gives 0 to 15 for each byte; 0xa3 becomes "a3".
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Rows read one by one from a damaged file, before they go into the fresh one.
struct Salvage {
    std::vector<std::pair<std::string, PlainValue>> plain;
    // Hashed key and sealed value as they were stored. No key is needed to carry them over, so
    // values of an unknown key survive a recovery too.
    std::vector<std::pair<std::string, std::string>> secure;
    std::optional<std::string> keyId;
    std::string damage;  // the check's summary, when it could run
    // Scans of a table that broke off or could not start; the notice counts them when the database
    // check gave no summary.
    int failedReads = 0;
    bool Empty() const { return plain.empty() && secure.empty(); }
};

// A file: URI for the path, with the characters that URIs reserve escaped.
std::string ImmutableUri(const std::filesystem::path& path) {
    // With immutable=1 SQLite takes no lock and ignores a journal, so it reads just the main file
    // and creates nothing beside it. A path "a?b" becomes "file:a%3Fb?immutable=1"; left as it is,
    // the "?" would start the parameters too early. "%" is escaped as well, or "%41" in a name
    // would be decoded.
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

// Holds the state of both stores. The maps answer the reads and the database follows them, so a
// change that cannot be saved still holds for this run. There is no locking here, and the
// connection is opened with NOMUTEX, so calls must not overlap across threads.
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
    // Decides what happens to the file. Damaged and Unreadable lead to SetAside, which moves it
    // away, and only for Damaged are its rows read first. InUse and Unavailable leave it where it
    // is, and the run goes on in memory.
    enum class OpenResult { Ok, Damaged, Unreadable, InUse, Unavailable };

    // Another key whose values still sit in the database, kept in a file beside the key file.
    struct OtherKey {
        std::unique_ptr<PrefsCipher> cipher;
        std::filesystem::path file;
    };

    void Notice(std::string message);
    OpenResult TryOpen(std::string& detail, bool readOnly);
    OpenResult OpenAndLoad(std::string& detail, std::optional<std::string>& keyId, bool readOnly);
    void OpenDatabase();
    bool SetEmptyFileAside();
    std::string CreatePrivateFile();
    void SetAside(OpenResult result, const std::string& detail, std::optional<std::string>& keyId);
    // A fixed name without a time, so that the next start finds a build this run could not finish.
    std::filesystem::path RecoveringPath() const { return dbPath.string() + ".recovering"; }
    // Reports the name of a recovery step just before that step is done, so the callback sees the
    // files as the previous step left them. Without a callback it does nothing.
    void RecoveryStep(std::string_view step) const {
        if (options_.recoveryStep) options_.recoveryStep(step);
    }
    bool BuildRecovery(const Salvage* salvage, const std::filesystem::path& aside, const std::string& notice,
                       std::string& error);
    void RemoveRecovering();
    void FinishRecovery();
    void SayRecoveryNotice();
    bool ReadSalvage(const std::filesystem::path& file, Salvage& salvage);
    void ApplySalvage(Salvage& salvage, std::optional<std::string>& keyId);
    OpenResult LoadReadOnly(std::string& detail, std::optional<std::string>& keyId);
    void LoadOtherKeys();
    std::filesystem::path OtherKeyPath(const PrefsCipher& cipher) const;
    void KeepOtherKeyFile(const PrefsCipher::Secret& secret);
    const PrefsCipher* CipherWithId(const std::optional<std::string>& id) const;
    std::size_t CountUnopenable() const;
    bool UnknownRowsExist();
    bool Reseal(const PrefsCipher& last);
    std::optional<std::filesystem::path> BackUpWithJournal();
    std::string BackupSentence() const;
    std::string FindHashed(std::string_view key, const PrefsCipher*& cipher);
    void EraseSecure(const std::string& hashed);
    void CloseDatabase();
    bool CreateSchema(std::string& detail);
    bool PrepareStatements();
    int LoadCache(std::string& detail, std::optional<std::string>& keyId);
    void SetUpKey(const std::optional<std::string>& storedKeyId);
    std::optional<std::filesystem::path> CopyDatabaseAside(std::string_view reason);
    bool MoveAside(const std::filesystem::path& file, std::string_view reason, std::filesystem::path& aside,
                   std::string* error = nullptr, bool dropEmptyJournal = true);
    bool MoveAsideTo(const std::filesystem::path& file, const std::filesystem::path& aside, std::string* error,
                     bool dropEmptyJournal = true);
    void WriteKeyId();

    bool Exec(const char* sql);
    // False without an open writable database, and also inside a scope in which a write has
    // failed: the scope is rolled back as a whole, so further statements would be wasted. The maps
    // are updated regardless.
    bool CanWrite() const { return db_ != nullptr && writable && !(depth_ > 0 && txFailed_); }
    void Step(sqlite3_stmt* stmt);
    void WriteFailed(int rc);
    void ReportWriteFailure(const std::string& what);

    PrefsOptions options_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<PrefsCipher> cipher_;
    std::vector<OtherKey> otherKeys_;
    std::string checkSummary_;  // what the database check found, for the notice
    std::optional<std::string> recoveryNotice_;  // left in the file by the recovery that made it
    // Stays empty until the first encrypted deletion asks for it, because counting means trying to
    // open the stored values.
    std::optional<bool> unknownRows_;             // values that no known key opens, once counted
    std::optional<std::filesystem::path> journalBackup_;  // the save and journal as this start found them
    KeyMap<PlainValue> plain_;
    KeyMap<SecureEntry> secure_;  // by hashed key

    // Number of scopes begun and not yet ended. It is counted without a database too, so that
    // begin and end stay paired in memory-only runs.
    int depth_ = 0;
    // True only while SQLite really has a transaction open for the outermost scope. With depth_
    // above 0 it can be false, when nothing can be written or BEGIN failed.
    bool txOpen_ = false;
    bool txFailed_ = false;
    // The code of the first failure in the scope, which is the cause; the later ones may only
    // follow from it.
    int txFailureCode_ = SQLITE_OK;
    // Set by the first report, so that a full disk gives one notice instead of one for each write.
    bool writeFailureReported_ = false;
    bool decryptFailureReported_ = false;

    Statement upsertPlain_, deletePlain_, upsertSecure_, deleteSecure_, upsertMeta_;
};

// ---- open ----

SqlitePreferenceStores::Impl::Impl(const PrefsOptions& options) : options_(options) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (options_.memoryOnly) {
        // A random key lets the encrypted store run through the same code as usual. The key is not
        // kept, and neither is anything it seals.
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
    // Checked apart from creating it, since create_directories returns false both for a folder
    // that was there already and for one that could not be made.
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

// No COMMIT is sent for a scope that is still open, so SQLite rolls its writes back when the
// connection closes.
SqlitePreferenceStores::Impl::~Impl() {
    if (depth_ > 0) Log::Warning("Preferences: closed inside a transaction scope; its writes are dropped.");
    CloseDatabase();
}

// One message goes to the log, on request to stderr, and into the list that Notices returns, so
// the game can show it later.
void SqlitePreferenceStores::Impl::Notice(std::string message) {
    message = OneLine(std::move(message));
    Log::Error(message);
    if (options_.echoNoticesToStderr) std::fprintf(stderr, "%s\n", message.c_str());
    notices.push_back(std::move(message));
}

void SqlitePreferenceStores::Impl::CloseDatabase() {
    // The statements go before the connection: sqlite3_close_v2 would otherwise keep the
    // connection, and its lock on the file, until the last of them is finalized.
    upsertPlain_.Reset();
    deletePlain_.Reset();
    upsertSecure_.Reset();
    deleteSecure_.Reset();
    upsertMeta_.Reset();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    // Later writes now stop at CanWrite and change only the maps, which are left as they are here.
    writable = false;
}

bool SqlitePreferenceStores::Impl::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlitePreferenceStores::Impl::OpenResult SqlitePreferenceStores::Impl::OpenAndLoad(
    std::string& detail, std::optional<std::string>& keyId, bool readOnly) {
    // A successful open is not enough, as damage may show only when the rows are read. On any
    // failure the connection is closed and the maps and keyId are emptied, so that a second try or
    // a salvage does not mix with rows already loaded; detail keeps the reason.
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
    // The order of the steps matters. A fresh save from an earlier recovery may still wait under
    // its temporary name, and it has to take its place before an absent save is taken for a first
    // start. The empty file and the journal are then dealt with before SQLite opens them, as
    // opening can change both.
    FinishRecovery();
    // A link to nowhere: opening it would create a save wherever it points.
    struct stat st {};
    // lstat looks at the link itself, and only then does stat follow it into the same struct.
    // errno therefore belongs to the stat, and ENOENT means that the target is absent.
    if (::lstat(dbPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(dbPath.c_str(), &st) != 0 &&
        errno == ENOENT) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(dbPath, ec);
        Notice("Preferences: the saved file " + dbPath.string() + " is a link to " + target.string() +
               ", which does not exist; the link is left as it is, and settings and progress last only until the "
               "game closes.");
        SetUpKey(keyId);
        return;
    }
    // SetUpKey runs on this path too, although no database is open: the encrypted store needs a
    // cipher to work in memory.
    if (!SetEmptyFileAside()) {
        SetUpKey(keyId);
        return;
    }
    journalBackup_ = BackUpWithJournal();
    const std::string createError = CreatePrivateFile();
    // Looked up after CreatePrivateFile, so a file made just now counts as existing. It is false
    // only if the file could not be made, and then the reason from that attempt replaces SQLite's
    // less exact one.
    const bool existed = Exists(dbPath);
    std::string detail;
    OpenResult result = OpenAndLoad(detail, keyId, false);
    if (!existed && !createError.empty()) detail = createError;
    if (result == OpenResult::Unavailable && std::filesystem::is_regular_file(dbPath)) {
        // A file that cannot be written (read-only disk) is still read, as it is.
        std::string readOnlyDetail;
        const OpenResult readOnly = LoadReadOnly(readOnlyDetail, keyId);
        // Only a clear answer replaces the first result. If the read-only attempt fails in some
        // other way, the reason of the first attempt is the one that is told.
        if (readOnly == OpenResult::Ok || readOnly == OpenResult::Damaged) {
            result = readOnly;
            if (readOnly == OpenResult::Damaged) detail = readOnlyDetail;
        }
    }
    // SetAside reopens the save and calls SetUpKey itself, so nothing may follow it here.
    if (result == OpenResult::Damaged || result == OpenResult::Unreadable) {
        SetAside(result, detail, keyId);
        return;
    }
    if (result == OpenResult::Ok) SayRecoveryNotice();
    if (result == OpenResult::InUse) {
        Notice("Preferences: " + dbPath.string() +
               " is in use by another running copy of the game; settings and progress of this run last only "
               "until it closes.");
    } else if (result != OpenResult::Ok) {
        if (existed)
            Notice("Preferences: " + dbPath.string() + " cannot be opened (" + detail +
                   "); it is left as it is, and settings and progress last only until the game closes.");
        else
            Notice("Preferences: " + dbPath.string() + " cannot be created (" + detail +
                   "); settings and progress last only until the game closes.");
    }
    // Comes after the rows are loaded, because it compares the keys with the encrypted values in
    // secure_. It also runs when the open failed, to provide a cipher.
    SetUpKey(keyId);
}

// A save the game creates is readable by the player only; SQLite gives its journal the same mode.
// Returns why it could not be made, if it could not.
std::string SqlitePreferenceStores::Impl::CreatePrivateFile() {
    if (Exists(dbPath)) return {};
    // Made empty with mode 0600 before SQLite sees it; SQLite then opens the empty file as a new
    // database, where a file of its own making would follow the umask.
    const int fd = ::open(dbPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

// A 0-byte save beside signs of earlier progress (its key file, a journal) is kept aside before
// SQLite opens it, which would delete the journal. False: the file stays and nothing is opened.
bool SqlitePreferenceStores::Impl::SetEmptyFileAside() {
    // FileSize gives nothing for an absent or irregular file, which does not equal 0, so the
    // function goes on just for a file that is there and empty.
    if (FileSize(dbPath) != std::uintmax_t{0}) return true;
    const std::filesystem::path journal = dbPath.string() + "-wal";
    const bool hasJournal = Exists(journal);
    const auto keySize = FileSize(keyPath);
    const bool hasKey = keySize.has_value() && *keySize > 0;
    // An empty file without a journal or key file holds no sign of earlier progress; SQLite fills
    // it in like a new one.
    if (!hasJournal && !hasKey) return true;
    const std::string sign = hasJournal ? "its journal " + journal.string() + " is there"
                                        : "the key file " + keyPath.string() + " is there";
    std::filesystem::path aside;
    std::string error;
    // The last argument keeps an empty journal as well, so that everything found beside the save
    // stays together under the new name.
    if (!MoveAside(dbPath, "empty", aside, &error, false)) {
        Notice("Preferences: the saved file " + dbPath.string() + " is empty although progress was saved before (" +
               sign + ") and could not be moved aside (" + error +
               "); it is left as it is, and settings and progress last only until the game closes.");
        return false;
    }
    Notice("Preferences: the saved file " + dbPath.string() + " is empty although progress was saved before (" +
           sign + "); it was kept as " + aside.string() + (hasJournal ? " with its journal" : "") +
           " and the game starts with fresh settings and progress.");
    return true;
}

void SqlitePreferenceStores::Impl::SetAside(OpenResult result, const std::string& detail,
                                            std::optional<std::string>& keyId) {
    // The order keeps one whole save on disk at each moment. The rows are read, the fresh save is
    // built complete under its temporary name, the damaged file is moved aside, and FinishRecovery
    // gives the fresh one its name. A stop before the move leaves the damaged file to be handled
    // again; a stop after it leaves a complete build for the next start.
    const bool unreadable = result == OpenResult::Unreadable;
    const std::string what = unreadable ? "the saved file " + dbPath.string() + " could not be read (" + detail + ")"
                                        : "the saved file " + dbPath.string() + " " + detail;
    RecoveryStep("read");
    Salvage salvage;
    // A file the account may not read is not tried. A salvage that brought no rows counts as none,
    // so the notice does not promise that something was carried over.
    const bool salvaged = !unreadable && ReadSalvage(dbPath, salvage) && !salvage.Empty();
    // Chosen before anything is built, since the path is written into the fresh save and into the
    // notice.
    const std::filesystem::path aside = AsidePath(dbPath, unreadable ? "unreadable" : "damaged");

    // What the run that opens the fresh save says, kept in it in case this one ends first.
    std::string notice;
    // TryOpen starts detail with these words when the save could be opened but its journal could
    // not. Both files then have to be given back their names, which the text explains.
    if (unreadable && detail.rfind("its journal", 0) == 0)
        notice = "Preferences: " + what + "; it is kept whole as " + aside.string() + " with its journal " +
                 aside.string() + "-wal, and the game starts with fresh settings and progress. To get it back, let "
                 "your account read both (chown or chmod them) and give them their old names " +
                 dbPath.filename().string() + " and " + dbPath.filename().string() +
                 "-wal; this replaces the fresh save and what is saved in it meanwhile.";
    else if (unreadable)
        notice = "Preferences: " + what + "; it is kept whole as " + aside.string() +
                 ", and the game starts with fresh settings and progress. To get it back, let your account read it "
                 "(chown or chmod it) and give it its old name " + dbPath.filename().string() +
                 "; this replaces the fresh save and what is saved in it meanwhile.";
    else if (salvaged) {
        // The damage by what the check found, else by the reads that failed.
        const std::string damage = !checkSummary_.empty()     ? checkSummary_
                                   : !salvage.damage.empty()  ? salvage.damage
                                   : salvage.failedReads > 0 ? std::to_string(salvage.failedReads) +
                                                                   (salvage.failedReads == 1 ? " read failed"
                                                                                             : " reads failed")
                                                             : std::string();
        notice = "Preferences: " + (damage.empty() ? what : "the saved file " + dbPath.string() + " is damaged (" +
                                                                damage + ")") +
                 ". It was kept whole as " + aside.string() +
                 ", and what could still be read was carried into a fresh save.";
    } else
        notice = "Preferences: " + what + ". It was kept as " + aside.string() +
                 " and the game starts with fresh settings and progress.";

    // The fresh save is built whole beside the damaged one, which keeps its name until then.
    std::string error;
    // Without a salvage the build holds just the empty tables, the notice and the path of the file
    // set aside.
    bool swapped = BuildRecovery(salvaged ? &salvage : nullptr, aside, notice, error);
    if (swapped) {
        RecoveryStep("move aside");
        swapped = MoveAsideTo(dbPath, aside, &error);
        // The damaged save keeps its name, so the finished build has no place to go and is
        // dropped.
        if (!swapped) RemoveRecovering();
    }
    if (!swapped) {
        // An empty journal that opening the file made holds nothing.
        const std::string journal = dbPath.string() + "-wal";
        // A journal with content is left alone, as it may hold writes that the file lacks.
        if (FileSize(journal) == std::uintmax_t{0}) ::unlink(journal.c_str());
        // What can still be read serves this run.
        if (salvaged) ApplySalvage(salvage, keyId);
        Notice("Preferences: " + what + " and could not be moved aside (" + error + "); it is left as it is" +
               (salvaged ? ", what could still be read is used for this run," : "") +
               " and settings and progress last only until the game closes." +
               (unreadable ? " To use it again, let your account read it." : ""));
        // Called after ApplySalvage, so that the salvaged encrypted values are there when the keys
        // are tried on them.
        SetUpKey(keyId);
        return;
    }
    // Gives the fresh save its name, the same way a later start would if this run had ended after
    // the move.
    FinishRecovery();
    std::string fresh;
    const OpenResult reopened = OpenAndLoad(fresh, keyId, false);
    if (reopened == OpenResult::Ok) {
        // Says the notice that LoadCache read back from the fresh save and then deletes it there.
        // If the save could not be opened, the copy in memory is said instead, and the stored one
        // waits for the next run.
        SayRecoveryNotice();
    } else {
        Notice(notice);
        if (reopened != OpenResult::InUse)
            Notice("Preferences: " + dbPath.string() + " cannot be opened (" + fresh +
                   "); settings and progress last only until the game closes.");
    }
    SetUpKey(keyId);
}

// The fresh save under its temporary name, complete and on disk; nothing of it is left on failure.
bool SqlitePreferenceStores::Impl::BuildRecovery(const Salvage* salvage, const std::filesystem::path& aside,
                                                 const std::string& notice, std::string& error) {
    const std::filesystem::path temp = RecoveringPath();
    // Remains of an earlier attempt would make the O_EXCL open below fail, and an old journal
    // beside them could be applied to the new file.
    RemoveRecovering();
    RecoveryStep("create");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    auto exec = [&](const std::string& sql) {
        // After the first failure each further step is skipped, so the error that sqlite3_errmsg
        // gives at the end still belongs to the step that failed.
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    auto insert = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
        if (!ok) return;
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
        if (ok) bind(st);
        // The statement is finalized whether or not the step succeeded; an open one would keep the
        // connection alive past its close.
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    };
    auto blob = [](sqlite3_stmt* st, int at, const std::string& bytes) {
        // SQLITE_STATIC makes no copy. That holds because the bytes belong to the caller and the
        // statement is stepped and finalized before insert returns.
        sqlite3_bind_blob(st, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    };
    auto meta = [&](const char* name, const std::string& value) {
        insert("INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)", [&](sqlite3_stmt* st) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            blob(st, 2, value);
        });
    };
    // With a rollback journal, which is deleted at the commit, the finished save is a single file,
    // and one rename moves all of it. With WAL a second file could be left behind.
    exec("PRAGMA journal_mode=DELETE");
    exec("PRAGMA synchronous=FULL");
    // Everything up to COMMIT is one transaction: tables, rows, notice and path are all there or
    // none of them.
    exec("BEGIN");
    exec(SchemaSql());
    if (salvage != nullptr) {
        for (const auto& row : salvage->plain) {
            const auto& key = row.first;
            const auto& value = row.second;
            insert("INSERT OR REPLACE INTO plain(key, value) VALUES(?1, ?2)", [&](sqlite3_stmt* st) {
                sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (const int* i = std::get_if<int>(&value))
                    sqlite3_bind_int(st, 2, *i);
                else {
                    const auto& text = std::get<std::string>(value);
                    sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            });
        }
        // The values are copied sealed, and the key id below goes with them, so SetUpKey can later
        // tell which key they belong to.
        for (const auto& row : salvage->secure)
            insert("INSERT OR REPLACE INTO secure(hkey, sealed) VALUES(?1, ?2)", [&](sqlite3_stmt* st) {
                blob(st, 1, row.first);
                blob(st, 2, row.second);
            });
        if (salvage->keyId) meta(kKeyIdName, *salvage->keyId);
    }
    meta(kRecoveryNoticeName, notice);
    meta(kKeptAsName, aside.string());
    RecoveryStep("write");
    exec("COMMIT");
    // Read before the close, which ends the connection that owns the message. SQLite leaves db
    // null only when it had no memory for the connection.
    if (!ok) error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    if (ok) {
        // The content must be on disk before the damaged save gives up its name, as the fresh one
        // is about to take its place.
        RecoveryStep("sync");
        const int file = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = file >= 0 && ::fsync(file) == 0;
        if (!ok) error = std::strerror(errno);
        if (file >= 0) ::close(file);
    }
    if (!ok) {
        error = "a fresh save cannot be written beside it: " + error;
        RemoveRecovering();
    }
    return ok;
}

void SqlitePreferenceStores::Impl::RemoveRecovering() {
    const std::string temp = RecoveringPath().string();
    // Removes the side files of either journal mode too. Names that do not exist are passed over,
    // so it can be called at any point of a build.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((temp + suffix).c_str());
}

// A fresh save built from a damaged one takes the save's name; a build that never completed
// (the damaged save still in place) is dropped and done again.
void SqlitePreferenceStores::Impl::FinishRecovery() {
    const std::filesystem::path temp = RecoveringPath();
    if (!Exists(temp)) return;
    RecoveryStep("finish");
    // The save still has its name, so the run that built this file ended before the move. The
    // damaged save is examined again from the start, and a new build follows if it is needed.
    if (Exists(dbPath)) {
        RemoveRecovering();
        return;
    }
    std::optional<std::string> keptAs;
    sqlite3* db = nullptr;
    // Opened as immutable, so that looking at the file creates no journal beside it that the
    // rename would leave behind.
    if (sqlite3_open_v2(ImmutableUri(temp).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, kKeptAsName, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_blob(st, 0) != nullptr)
                keptAs = std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    // Without this row the file does not count as a finished build. It is dropped, and the start
    // goes on as if there were no save.
    if (!keptAs) {
        RemoveRecovering();
        return;
    }
    // The damaged save's journal, if it had not gone with it yet, goes now: never into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = dbPath.string() + suffix;
        if (!Exists(from)) continue;
        // A journal with content follows the damaged save to the name it was given, so that the
        // two can still be read together; an empty one is deleted.
        if (FileSize(from) == std::uintmax_t{0})
            ::unlink(from.c_str());
        else
            ::rename(from.c_str(), (*keptAs + suffix).c_str());
    }
    RecoveryStep("swap");
    if (::rename(temp.c_str(), dbPath.c_str()) == 0) SyncDirectory(dbPath.parent_path());
}

// Said once the fresh save is open, then taken out of it.
void SqlitePreferenceStores::Impl::SayRecoveryNotice() {
    if (!recoveryNotice_) return;
    // Said first and deleted afterwards: if the run ends in between, the notice is said twice
    // rather than lost. In a save that cannot be written it stays and is said again next time.
    RecoveryStep("said");
    Notice(*recoveryNotice_);
    recoveryNotice_.reset();
    if (!CanWrite()) return;
    if (!Exec("DELETE FROM meta WHERE name IN ('recovery_notice', 'kept_as')"))
        ReportWriteFailure(sqlite3_errmsg(db_));
}

// Row by row in key order, then back from the end, so one bad page costs only its own rows.
bool SqlitePreferenceStores::Impl::ReadSalvage(const std::filesystem::path& file, Salvage& salvage) {
    // A file of another program or a newer game is never read into this one.
    const FileHeader header = ReadHeader(file);
    // The application id must match, so a file whose first page is too damaged to show it is not
    // salvaged at all.
    if (!header.sqlite || header.applicationId != static_cast<std::uint32_t>(kApplicationId) ||
        header.userVersion > static_cast<std::uint32_t>(kSchemaVersion))
        return false;

    // A private copy, so that reading replays its journal without touching what was kept.
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "velmora-prefs-salvage-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string itself and makes a folder that only this account
    // can enter, so folder holds the real name from here on.
    if (::mkdtemp(folder.data()) == nullptr) return false;
    const std::filesystem::path copy = std::filesystem::path(folder) / kDatabaseFileName;
    const std::filesystem::path journal = file.string() + "-wal";
    bool copied = std::filesystem::copy_file(file, copy, ec);
    // SQLite finds a journal by its name, so the copy of it must be called like the copy of the
    // save plus "-wal". If either copy fails, nothing is read.
    if (copied && FileSize(journal).value_or(0) > 0) copied = std::filesystem::copy_file(journal, copy.string() + "-wal", ec);
    sqlite3* db = nullptr;
    if (copied && sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Lets a file cut short be read up to where it ends.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        {
            std::vector<std::string> rows;
            sqlite3_stmt* st = nullptr;
            // Run only to describe the damage. If the check cannot run, salvage.damage stays empty
            // and the rows are still read below.
            if (sqlite3_prepare_v2(db, kQuickCheck, -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    rows.emplace_back(row ? row : "");
                }
            sqlite3_finalize(st);
            if (!rows.empty() && !(rows.size() == 1 && rows[0] == "ok")) salvage.damage = SummariseCheck(rows);
        }
        // Reads one table from both ends. With the rows a to e and an unreadable page at c, the
        // first pass takes a and b and breaks off; the second asks for keys above b from the end,
        // takes e and d, and breaks off as well. Only c is lost, and failedReads is 2.
        auto scan = [&](const char* table, const char* keyColumn, const char* valueColumn, bool blobKey,
                        const std::function<void(sqlite3_stmt*)>& take) {
            std::optional<std::string> last;
            for (int pass = 0; pass < 2; ++pass) {
                std::string sql = std::string("SELECT ") + keyColumn + ", " + valueColumn + " FROM " + table;
                // The bound keeps the second pass from taking rows twice. If the first pass read
                // nothing there is no bound, and the whole table is tried from the end.
                if (pass == 1 && last) sql += std::string(" WHERE ") + keyColumn + " > ?1";
                sql += std::string(" ORDER BY ") + keyColumn + (pass == 0 ? " ASC" : " DESC");
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                    sqlite3_finalize(st);
                    ++salvage.failedReads;
                    return;
                }
                if (pass == 1 && last) {
                    if (blobKey)
                        sqlite3_bind_blob(st, 1, last->data(), static_cast<int>(last->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_text(st, 1, last->data(), static_cast<int>(last->size()), SQLITE_STATIC);
                }
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
                    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
                    // Only the first pass moves the bound; the second one binds last by pointer
                    // and must not change it.
                    if (pass == 0) last = key;
                    take(st);
                }
                sqlite3_finalize(st);
                // The second pass runs only if the first one broke off. After it the scan ends
                // either way, as there is no third side to read from.
                if (rc == SQLITE_DONE) return;  // the whole table read in one pass
                ++salvage.failedReads;
                if (pass == 1) return;
            }
        };
        // Takes the same kinds of rows as LoadCache: text, and whole numbers that fit an int.
        // Other values are passed over, since this store does not write them.
        scan("plain", "key", "value", false, [&](sqlite3_stmt* st) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (key == nullptr) return;
            std::string k(key, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(st, 1);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    salvage.plain.emplace_back(std::move(k), PlainValue(static_cast<int>(v)));
            } else if (sqlite3_column_type(st, 1) == SQLITE_TEXT) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                salvage.plain.emplace_back(
                    std::move(k), PlainValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)))));
            }
        });
        scan("secure", "hkey", "sealed", true, [&](sqlite3_stmt* st) {
            const void* hkey = sqlite3_column_blob(st, 0);
            const void* sealed = sqlite3_column_blob(st, 1);
            // A hashed key has exactly 32 bytes; a row with another size could not be found by any
            // name.
            if (hkey == nullptr || sealed == nullptr ||
                sqlite3_column_bytes(st, 0) != static_cast<int>(PrefsCipher::kHashedKeySize))
                return;
            salvage.secure.emplace_back(
                std::string(static_cast<const char*>(hkey), PrefsCipher::kHashedKeySize),
                std::string(static_cast<const char*>(sealed), static_cast<std::size_t>(sqlite3_column_bytes(st, 1))));
        });
        sqlite3_stmt* st = nullptr;
        // Read on its own, so damage in the other tables does not cost the key id. Without it the
        // rows are kept, but SetUpKey cannot tell which key saved last.
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, kKeyIdName, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_blob(st, 0) != nullptr)
                salvage.keyId = std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                            static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    std::filesystem::remove_all(folder, ec);

    // An int array comes back whole or not at all: a hole would read as 0 in a level order.
    KeyMap<PlainValue> rows;
    // An index by key, used below to look up the elements of an array, which may lie anywhere in
    // the list because the second pass reads backwards.
    for (auto& [key, value] : salvage.plain) rows.insert_or_assign(key, value);
    // With an empty name this is "SavedArray:Int:L:". The element key for index 0 is
    // "SavedArray:Int:0", and without its last digit "SavedArray:Int:" remains. The first prefix
    // begins with the second, so the loop tests the shorter one first and then picks out the
    // lengths.
    const std::string lengthPrefix = PlainIntArray::LengthKey("");
    std::string elementPrefix = PlainIntArray::ElementKey("", 0);
    elementPrefix.pop_back();
    std::vector<std::pair<std::string, PlainValue>> kept;
    for (auto& [key, value] : salvage.plain) {
        if (key.rfind(elementPrefix, 0) != 0) {
            kept.emplace_back(key, value);
            continue;
        }
        if (key.rfind(lengthPrefix, 0) != 0) continue;  // elements come with their length
        // A length that is stored as text belongs to no readable array, so the row is dropped and
        // its elements with it.
        const int* length = std::get_if<int>(&value);
        if (length == nullptr) continue;
        const std::string arrayKey = key.substr(lengthPrefix.size());
        std::vector<std::pair<std::string, PlainValue>> array{{key, value}};
        bool whole = true;
        // With a length of 3 and the elements 0 and 1 present, the search for index 2 fails, whole
        // becomes false and none of the rows is kept. A length that is negative or above
        // kMaxLength skips the loop, so only the length row stays, and such an array reads as
        // empty anyway.
        for (int i = 0; whole && i < *length && *length <= PlainIntArray::kMaxLength; ++i) {
            std::string element = PlainIntArray::ElementKey(arrayKey, i);
            auto it = rows.find(element);
            whole = it != rows.end() && std::holds_alternative<int>(it->second);
            if (whole) array.emplace_back(std::move(element), it->second);
        }
        if (whole) kept.insert(kept.end(), array.begin(), array.end());
    }
    salvage.plain = std::move(kept);
    return true;
}

// What a damaged save still holds, for this run only (it could not be carried into a fresh one).
void SqlitePreferenceStores::Impl::ApplySalvage(Salvage& salvage, std::optional<std::string>& keyId) {
    // Fills the maps after the failed open has emptied them. No database is open at this point, so
    // nothing is written. The entries stay sealed until SecureFind opens them, like those from
    // LoadCache.
    if (salvage.keyId) keyId = salvage.keyId;
    for (auto& [key, value] : salvage.plain) plain_.insert_or_assign(key, value);
    for (auto& [hkey, sealed] : salvage.secure) {
        SecureEntry entry;
        entry.sealed = sealed;
        secure_.insert_or_assign(hkey, std::move(entry));
    }
}

// Writes that a killed run committed may still wait in the journal, which a read-only open
// leaves unread; then a private copy of the file and its journal is read instead.
SqlitePreferenceStores::Impl::OpenResult SqlitePreferenceStores::Impl::LoadReadOnly(
    std::string& detail, std::optional<std::string>& keyId) {
    std::error_code ec;
    const std::filesystem::path journal = dbPath.string() + "-wal";
    const bool journalHolds =
        std::filesystem::is_regular_file(journal, ec) && std::filesystem::file_size(journal, ec) > 0;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "velmora-prefs-readonly-XXXXXX").string();
    // With no journal content the file itself is opened as immutable. The same is done when no
    // private folder can be made; the save is then read without what the journal holds.
    if (!journalHolds || ::mkdtemp(folder.data()) == nullptr) return OpenAndLoad(detail, keyId, true);

    const std::filesystem::path original = dbPath;
    const std::filesystem::path copy = std::filesystem::path(folder) / kDatabaseFileName;
    OpenResult result = OpenResult::Unavailable;
    // The save and its journal must both be copied, because the file alone could lack the latest
    // commits.
    if (std::filesystem::copy_file(original, copy, ec) &&
        std::filesystem::copy_file(journal, copy.string() + "-wal", ec)) {
        // TryOpen and LoadCache work on dbPath, so it points to the copy for the time of the
        // reading. It is put back before anything else uses it, or later messages and backups
        // would name a folder that is deleted below.
        dbPath = copy;
        result = OpenAndLoad(detail, keyId, false);
        // Nothing is ever written back: the copy only served the reading.
        CloseDatabase();
        dbPath = original;
    }
    std::filesystem::remove_all(folder, ec);
    if (result != OpenResult::Ok) {
        // Damage in the copy is damage in the save and its journal together, and it goes to the
        // caller as such. Any other failure may be due to the copying, so the original is read as
        // it is.
        if (result == OpenResult::Damaged) return result;
        detail.clear();
        return OpenAndLoad(detail, keyId, true);
    }
    // The copy was writable, so LoadCache had nothing to report. Here the player is told that
    // changes will not be saved; with the database closed, the loaded maps serve the run.
    ReportWriteFailure("the file " + dbPath.string() + " cannot be written");
    return OpenResult::Ok;
}


SqlitePreferenceStores::Impl::OpenResult SqlitePreferenceStores::Impl::TryOpen(std::string& detail, bool readOnly) {
    // Checks the kind of the files first, then the header, the whole database, the owner and the
    // version, and only after that changes anything: the journal mode and, in a new file, the
    // tables. A file that is turned away is therefore still as it was found, apart from what
    // SQLite itself does on opening it.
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
        for (const std::string& file : {dbPath.string(), dbPath.string() + "-wal"}) {
            // No journal is the normal case after a clean close and is passed over; the save
            // itself is known to exist here.
            if (file != dbPath.string() && !Exists(file)) continue;
            // Without a wait: a pipe put there is never read.
            int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) {
                // The words "its journal" at the start are what SetAside looks for to choose its
                // notice, so the two places have to agree.
                detail = file == dbPath.string() ? std::strerror(errno)
                                                 : std::string("its journal ") + file + ": " + std::strerror(errno);
                return OpenResult::Unreadable;
            }
            const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            ::close(fd);
            if (!regular) {
                detail = file == dbPath.string() ? "is not a regular file"
                                                 : "has a journal " + file + " that is not a regular file";
                return OpenResult::Damaged;
            }
        }
    }

    int rc = readOnly ? sqlite3_open_v2(ImmutableUri(dbPath).c_str(), &db_,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                      : sqlite3_open_v2(dbPath.c_str(), &db_,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually sets db_ even when the open fails, and the message can be read from it. The
    // connection is left for OpenAndLoad to close.
    if (rc != SQLITE_OK) {
        detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Needed before the first result is judged: IsDamage looks for an extended code, which would
    // otherwise arrive cut down to its low byte.
    sqlite3_extended_result_codes(db_, 1);
    // One process owns the file: a second copy of the game cannot write behind the cache.
    Exec("PRAGMA locking_mode=EXCLUSIVE");

    // Turns an SQLite error into a result and a text. For damage the text is a phrase that
    // continues "the saved file ...", as SetAside uses it; for the other results it is the bare
    // message, which the notices put in brackets.
    auto fail = [&](int code) {
        const FileHeader header = ReadHeader(dbPath);
        detail = std::string(header.sqlite && header.applicationId == static_cast<std::uint32_t>(kApplicationId)
                                 ? "is damaged ("
                                 : "is damaged or not a preferences database (") +
                 sqlite3_errmsg(db_) + ")";
        if (IsDamage(code) || IsUnsupportedFormat(db_, code)) return OpenResult::Damaged;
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
        // A new, empty file gives one row with three zeros, so a missing row is an error and not a
        // sign of a fresh file.
        if (rc != SQLITE_ROW) return fail(rc);
        applicationId = sqlite3_column_int(st.get(), 0);
        userVersion = sqlite3_column_int(st.get(), 1);
        schemaObjects = sqlite3_column_int(st.get(), 2);
    }
    {
        Statement st;
        // The full check: the quick one misses keys out of order, under which an update can be
        // written beside the value it replaces and the old one read back at the next launch.
        if (!st.Prepare(db_, kIntegrityCheck)) return fail(sqlite3_extended_errcode(db_));
        std::vector<std::string> rows;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            rows.emplace_back(row ? row : "");
        }
        // The check gives at least one row, "ok" when all is well. None at all means that it could
        // not run, and rc says why.
        if (rows.empty()) return fail(rc);
        if (rows.size() != 1 || rows[0] != "ok") {
            checkSummary_ = SummariseCheck(rows);
            detail = "is damaged (" + checkSummary_ + ")";
            return OpenResult::Damaged;
        }
    }

    // A file of another program or a newer game is left exactly as it was found.
    const bool fresh = applicationId == 0 && schemaObjects == 0;
    // An id of 0 is accepted only together with an empty schema. A database that has tables but no
    // id belongs to some other program.
    if (!fresh && applicationId != kApplicationId) {
        detail = "is not a preferences file of this game";
        return OpenResult::Damaged;
    }
    if (userVersion > kSchemaVersion) {
        detail = "was written by a newer version of the game";
        return OpenResult::Damaged;
    }

    // SQLite may open a file read-only although writing was asked for. sqlite3_db_readonly tells
    // what was really granted, and 0 means that the file can be written.
    writable = !readOnly && sqlite3_db_readonly(db_, "main") == 0;

    if (writable) {
        Statement st;
        if (!st.Prepare(db_, "PRAGMA journal_mode=WAL")) return fail(sqlite3_extended_errcode(db_));
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (mode == nullptr || std::strcmp(mode, "wal") != 0) writable = false;
    }
    // FULL syncs the journal at each commit, so a commit that has returned survives a power loss.
    Exec("PRAGMA synchronous=FULL");

    if (fresh) {
        // An empty file that cannot be written offers nothing to read and no place for tables, so
        // the run goes on in memory.
        if (!writable) {
            detail = "the file cannot be written";
            return OpenResult::Unavailable;
        }
        if (!CreateSchema(detail)) return IsBusy(sqlite3_extended_errcode(db_)) ? OpenResult::InUse : OpenResult::Unavailable;
    }

    // Comes after CreateSchema, since a statement can only be prepared against tables that exist.
    // In an older save a failure means that its tables are not the ones this code knows.
    if (!PrepareStatements()) {
        detail = std::string("has an unexpected layout (") + sqlite3_errmsg(db_) + ")";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqlitePreferenceStores::Impl::CreateSchema(std::string& detail) {
    // In one transaction, so a stop halfway leaves the file empty, and the next start sees it as
    // new again.
    const std::string sql = "BEGIN;" + SchemaSql() + "COMMIT;";
    if (Exec(sql.c_str())) return true;
    detail = std::string("the file cannot be set up (") + sqlite3_errmsg(db_) + ")";
    // Some errors make SQLite roll back by itself. Autocommit is off only while the transaction is
    // still open, and just then a ROLLBACK has something to end.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
}

bool SqlitePreferenceStores::Impl::PrepareStatements() {
    // The chain stops at the first statement that fails, so sqlite3_errmsg in TryOpen names that
    // one. The upserts replace the value of an existing key, which makes a first write and a later
    // change the same call.
    return upsertPlain_.Prepare(db_, "INSERT INTO plain(key, value) VALUES(?1, ?2)"
                                     " ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
           deletePlain_.Prepare(db_, "DELETE FROM plain WHERE key = ?1") &&
           upsertSecure_.Prepare(db_, "INSERT INTO secure(hkey, sealed) VALUES(?1, ?2)"
                                      " ON CONFLICT(hkey) DO UPDATE SET sealed = excluded.sealed") &&
           deleteSecure_.Prepare(db_, "DELETE FROM secure WHERE hkey = ?1") &&
           upsertMeta_.Prepare(db_, "INSERT INTO meta(name, value) VALUES(?1, ?2)"
                                    " ON CONFLICT(name) DO UPDATE SET value = excluded.value");
}

// Copies the plain rows into plain_, the sealed rows into secure_, and the key id and recovery
// notice out of meta. It returns an SQLite code and not a bool, so that OpenAndLoad can tell
// damage from a lock or a disk error. On failure the maps may be partly filled, and OpenAndLoad
// empties them.
int SqlitePreferenceStores::Impl::LoadCache(std::string& detail, std::optional<std::string>& keyId) {
    auto failed = [&](int rc) {
        detail = std::string("is damaged (") + sqlite3_errmsg(db_) + ")";
        if (!IsDamage(rc)) detail = sqlite3_errmsg(db_);
        return rc;
    };
    int rc;
    {
        Statement st;
        // The tables were there when PrepareStatements ran, so a query that cannot be prepared now
        // is taken as damage.
        if (!st.Prepare(db_, "SELECT key, value FROM plain")) return failed(SQLITE_CORRUPT);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            if (key == nullptr) continue;
            std::string k(key, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
            switch (sqlite3_column_type(st.get(), 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                    // A number outside the range of int is passed over and not cut down, so its
                    // key reads as absent. The row stays in the file until the key is written or
                    // deleted.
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
            // No name hashes to another size, so the row could never be asked for.
            if (hkey == nullptr || hkeySize != static_cast<int>(PrefsCipher::kHashedKeySize)) continue;
            // Kept sealed, as the key is not known yet: SetUpKey runs after the loading. A row
            // without a value stays as an empty entry, which later fails to open.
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
        if (!st.Prepare(db_, "SELECT name, value FROM meta WHERE name IN (?1, ?2)")) return failed(SQLITE_CORRUPT);
        sqlite3_bind_text(st.get(), 1, kKeyIdName, -1, SQLITE_STATIC);
        sqlite3_bind_text(st.get(), 2, kRecoveryNoticeName, -1, SQLITE_STATIC);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            const void* blob = sqlite3_column_blob(st.get(), 1);
            // Rows without a value are passed over, which leaves keyId empty, as if no key had
            // ever been named.
            if (name == nullptr || blob == nullptr) continue;
            std::string value(static_cast<const char*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)));
            if (std::strcmp(name, kKeyIdName) == 0)
                keyId = std::move(value);
            else
                recoveryNotice_ = OneLine(std::move(value));
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    // The save was read but takes no changes. The notice is given here, at the start, and not at
    // the first write.
    if (!writable)
        ReportWriteFailure("the file " + dbPath.string() + " cannot be written");
    return SQLITE_OK;
}

bool SqlitePreferenceStores::Impl::MoveAside(const std::filesystem::path& file, std::string_view reason,
                                             std::filesystem::path& aside, std::string* error, bool dropEmptyJournal) {
    // Hands the chosen path back through aside even when the move fails; the callers use it only
    // on success.
    aside = AsidePath(file, reason);
    return MoveAsideTo(file, aside, error, dropEmptyJournal);
}

bool SqlitePreferenceStores::Impl::MoveAsideTo(const std::filesystem::path& file, const std::filesystem::path& aside,
                                               std::string* error, bool dropEmptyJournal) {
    // Nothing has been moved when this fails, so the file and its journal are still together under
    // their old names.
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // The journal files belong to the file; left behind they could be replayed into the new one.
    // An empty journal holds nothing and is not worth keeping.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = file.string() + suffix;
        if (!Exists(from)) continue;
        // With dropEmptyJournal false an empty journal is moved like a full one, as
        // SetEmptyFileAside wants.
        if (dropEmptyJournal && FileSize(from) == std::uintmax_t{0})
            ::unlink(from.c_str());
        else
            ::rename(from.c_str(), (aside.string() + suffix).c_str());
    }
    SyncDirectory(file.parent_path());
    return true;
}

// A journal beside the save means an unclean stop: it may hold writes the file lacks, or pages of
// another save put there. Before it is read, the two as found are copied into one folder, which
// keeps the latest such start only.
std::optional<std::filesystem::path> SqlitePreferenceStores::Impl::BackUpWithJournal() {
    const std::filesystem::path journal = dbPath.string() + "-wal";
    // Both files must be there, regular and not empty. Otherwise there is no journal to worry
    // about, and an earlier backup stays untouched.
    for (const auto& file : {dbPath, journal}) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return std::nullopt;
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
        ::close(fd);
        if (!regular) return std::nullopt;
    }
    const std::filesystem::path folder = dbPath.string() + ".backup";
    // The copies are gathered in ".new" and get the real name only when both are complete. The
    // earlier backup steps back to ".old" meanwhile, so a copy that fails does not cost it.
    const std::filesystem::path building = folder.string() + ".new", previous = folder.string() + ".old";
    std::error_code ec;
    std::filesystem::remove_all(building, ec);
    std::filesystem::remove_all(previous, ec);
    // Fails if the remains of an earlier attempt could not be removed, so new copies are not mixed
    // with old ones.
    if (::mkdir(building.c_str(), 0700) != 0) return std::nullopt;
    bool ok = true;
    for (const auto& file : {dbPath, journal}) {
        const std::filesystem::path copy = building / file.filename();
        ok = ok && std::filesystem::copy_file(file, copy, ec);
        ::chmod(copy.c_str(), 0600);
    }
    ok = ok && (!Exists(folder) || ::rename(folder.c_str(), previous.c_str()) == 0) &&
         ::rename(building.c_str(), folder.c_str()) == 0;
    // After success the earlier backup goes, otherwise the unfinished copies.
    std::filesystem::remove_all(ok ? previous : building, ec);
    if (!ok) return std::nullopt;
    SyncDirectory(dbPath.parent_path());
    return folder;
}

std::string SqlitePreferenceStores::Impl::BackupSentence() const {
    // Empty unless a backup was made at this start. The text begins with a space, so the callers
    // can append it to a finished sentence.
    if (!journalBackup_) return {};
    return " The save and its journal as this start found them are kept in " + journalBackup_->string() + ".";
}

std::optional<std::filesystem::path> SqlitePreferenceStores::Impl::CopyDatabaseAside(std::string_view reason) {
    // The copy is made through the open connection, so it also holds what still waits in the
    // journal. VACUUM does not run inside a transaction, so this must be called outside any scope.
    if (db_ == nullptr) return std::nullopt;
    const std::filesystem::path copy = AsidePath(dbPath, reason);
    // Made private before anything is in it; a copy that could not be finished is not left behind.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    Statement st;
    const std::string target = copy.string();
    // VACUUM INTO accepts a target that is absent or empty, so the empty private file made above
    // can be filled and keeps its mode.
    const bool made = st.Prepare(db_, "VACUUM INTO ?1") &&
                      sqlite3_bind_text(st.get(), 1, target.c_str(), static_cast<int>(target.size()),
                                        SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(st.get()) == SQLITE_DONE;
    st.Reset();
    if (!made) {
        // The target is removed with the side files that a broken-off copy may have.
        for (const char* suffix : {"", "-journal", "-wal"}) ::unlink((target + suffix).c_str());
        return std::nullopt;
    }
    SyncDirectory(copy.parent_path());
    return copy;
}

// Records the current key as the one that saved last. It must follow the step that puts this key
// on disk, or the database would name a key that nobody has.
void SqlitePreferenceStores::Impl::WriteKeyId() {
    if (!CanWrite()) return;
    const std::string id = cipher_->Fingerprint();
    sqlite3_stmt* st = upsertMeta_.get();
    sqlite3_bind_text(st, 1, kKeyIdName, -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    Step(st);
}

std::filesystem::path SqlitePreferenceStores::Impl::OtherKeyPath(const PrefsCipher& cipher) const {
    // The fingerprint has 16 bytes, so 32 hex digits, of which the first 16 are used. The same key
    // gives the same name each time, which is how KeepOtherKeyFile sees that a copy is there
    // already.
    return keyPath.string() + ".other-" + Hex(cipher.Fingerprint()).substr(0, 16);
}

// Keys that sealed values earlier lie beside the key file under its name plus ".other-".
void SqlitePreferenceStores::Impl::LoadOtherKeys() {
    // Called again whenever cipher_ changes, and after it has been set, because the current key is
    // left out of the list. Pointers from CipherWithId end here.
    otherKeys_.clear();
    std::filesystem::path folder = keyPath.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = keyPath.filename().string() + ".other-";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) files.push_back(it->path());
    // A folder is listed in no fixed order. Sorting gives FindHashed the same order of keys in
    // each run, so a name held under two of them reads the same.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        PrefsKeyFile::ReadResult other = PrefsKeyFile::Read(file);
        // A kept key that cannot be read is passed over without a word; the values it sealed then
        // count as unopenable.
        if (other.state != PrefsKeyFile::State::Loaded) continue;
        auto cipher = std::make_unique<PrefsCipher>(other.secret);
        sodium_memzero(other.secret.data(), other.secret.size());
        // The copy of the current key is no other key. In the list, it would make SecureDeleteKey
        // erase the deletion it has just stored under the same hash.
        if (cipher_ && cipher->Fingerprint() == cipher_->Fingerprint()) continue;
        otherKeys_.push_back({std::move(cipher), file});
    }
}

// A copy of the key beside the key file, so that what it seals still opens after the key file
// is replaced by another one (the player putting an older key back).
void SqlitePreferenceStores::Impl::KeepOtherKeyFile(const PrefsCipher::Secret& secret) {
    // The name comes from cipher_, so the secret passed in must be the one cipher_ was made from.
    const std::filesystem::path file = OtherKeyPath(*cipher_);
    if (PrefsKeyFile::Read(file).state == PrefsKeyFile::State::Loaded) return;
    std::string error;
    // A failure is only logged: the key file itself is in place, and this copy matters only once
    // that one is replaced.
    if (!PrefsKeyFile::Write(file, secret, error))
        Log::Warning("Preferences: a copy of the key file cannot be kept as " + file.string() + " (" + error + ").");
}

// Gives null when no id was stored or no known key has it. The cipher stays owned by cipher_ or
// otherKeys_, so the pointer is good only until one of them changes.
const PrefsCipher* SqlitePreferenceStores::Impl::CipherWithId(const std::optional<std::string>& id) const {
    if (!id) return nullptr;
    if (cipher_ && cipher_->Fingerprint() == *id) return cipher_.get();
    for (const OtherKey& other : otherKeys_)
        if (other.cipher->Fingerprint() == *id) return other.cipher.get();
    return nullptr;
}

// Encrypted values that none of the known keys opens.
std::size_t SqlitePreferenceStores::Impl::CountUnopenable() const {
    // Tries the current key and then the others on each value until one fits, so the cost grows
    // with the number of values and keys. A deletion opens like any other value and is not
    // counted.
    std::size_t count = 0;
    for (const auto& [hashed, entry] : secure_) {
        bool opens = cipher_ && cipher_->Open(hashed, entry.sealed).has_value();
        for (std::size_t i = 0; !opens && i < otherKeys_.size(); ++i)
            opens = otherKeys_[i].cipher->Open(hashed, entry.sealed).has_value();
        count += opens ? 0 : 1;
    }
    return count;
}

// Ends with cipher_ set in each case; what differs is whether encrypted writes reach the disk. A
// key file that loads is used. A named file that is foreign or unreadable is left alone, and a
// random key serves this run. In the remaining cases a new key is made and written, after a bad
// file has been moved out of the way.
void SqlitePreferenceStores::Impl::SetUpKey(const std::optional<std::string>& storedKeyId) {
    const bool hasSecureRows = !secure_.empty();
    const bool named = !options_.keyFile.empty();
    const bool canWrite = db_ != nullptr && writable;
    PrefsKeyFile::ReadResult key = PrefsKeyFile::Read(keyPath);
    auto values = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " encrypted value" : " encrypted values"); };
    auto readAsAbsent = [](std::size_t n) { return n == 1 ? " reads as absent" : " read as absent"; };

    if (key.state == PrefsKeyFile::State::Loaded) {
        cipher_ = std::make_unique<PrefsCipher>(key.secret);
        LoadOtherKeys();
        secureWritable = writable;
        const std::string id = cipher_->Fingerprint();
        // The key in place is the one that saved last, or there is no database to compare it with.
        // Nothing has to be sealed again, and the stored id is already right.
        if (storedKeyId == id || db_ == nullptr) {
            sodium_memzero(key.secret.data(), key.secret.size());
            // After an unclean stop the journal may have brought in values of another save.
            const std::size_t lost = journalBackup_ && hasSecureRows ? CountUnopenable() : 0;
            if (lost > 0)
                Notice("Preferences: " + values(lost) + " in " + dbPath.string() +
                       " (such as clues and progress)" + (lost == 1 ? " does" : " do") +
                       " not open with the key file " + keyPath.string() + " and" + readAsAbsent(lost) +
                       "; the other settings are kept." + BackupSentence());
            return;
        }
        // The key changed: what this run seals must stay readable whichever key file comes back.
        if (canWrite && (storedKeyId || hasSecureRows)) KeepOtherKeyFile(key.secret);
        sodium_memzero(key.secret.data(), key.secret.size());
        // Without encrypted rows there is nothing to move over, and the new id below is all that
        // changes.
        if (hasSecureRows) {
            const PrefsCipher* last = CipherWithId(storedKeyId);
            // Needs the key that saved last among the known ones and a database that takes writes.
            // The count that follows comes after the resealing, so it covers just what no known
            // key opens.
            const bool resealed = last != nullptr && last != cipher_.get() && canWrite && Reseal(*last);
            const std::size_t lost = CountUnopenable();
            if (resealed && lost == 0) {
                Log::Warning("Preferences: the key file " + keyPath.string() +
                             " is not the one that saved last; what that key saved was sealed again under this "
                             "one, so what was saved with either key reads back.");
            } else if (last != nullptr && lost == 0) {
                Log::Warning("Preferences: the key file " + keyPath.string() +
                             " is not the one that saved last; values that only the other key holds read back "
                             "(it is kept beside it).");
            } else if (lost > 0) {
                // Taken before WriteKeyId names the new key, so the copy still tells which key its
                // values belong to, unless the resealing has already changed it.
                const auto copy = canWrite ? CopyDatabaseAside("otherkey") : std::nullopt;
                Notice("Preferences: the key file " + keyPath.string() + " is not the one that saved " + values(lost) +
                       " in " + dbPath.string() + " (such as clues and progress), so " + (lost == 1 ? "it" : "they") +
                       readAsAbsent(lost) + "; the other settings are kept." +
                       (copy ? " A copy of the database was kept as " + copy->string() + "." : std::string()) +
                       " Putting the key file that saved " + (lost == 1 ? "it" : "them") + " back as " +
                       keyPath.string() + " recovers " + (lost == 1 ? "it" : "them") +
                       ", and what is saved from now on stays readable." + BackupSentence());
            }
        }
        // From here on this key is the one that saved last, and the next start takes the short way
        // above.
        WriteKeyId();
        return;
    }

    // A named file that is not one of the game's key files is never moved or written over.
    const bool foreign = named && (key.state == PrefsKeyFile::State::NotAKey ||
                                   key.state == PrefsKeyFile::State::Unreadable);
    if (foreign) {
        cipher_ = std::make_unique<PrefsCipher>(PrefsCipher::RandomSecret());
        LoadOtherKeys();
        // The random key is written nowhere, so a value sealed with it could not be opened after
        // this run. Encrypted writes are kept off the disk; the plain store goes on saving.
        secureWritable = false;
        const std::size_t lost = CountUnopenable();
        const std::string why = key.state == PrefsKeyFile::State::Unreadable
                                    ? " could not be read (" + key.detail + "); it is left untouched"
                                    : " is not a key file of this game (" + key.detail + "); it is left untouched";
        Notice("Preferences: the named key file " + keyPath.string() + why +
               (lost > 0 ? ", " + values(lost) + " saved before" + readAsAbsent(lost) + "," : std::string(",")) +
               " and this session's encrypted progress lasts only until the game closes." +
               (key.state == PrefsKeyFile::State::Unreadable ? " Let your account read it, or name another file."
                                                             : " Name the game's key file, or a new file."));
        return;
    }

    // No usable key: a new one is made; the encrypted entries it cannot open stay where they are.
    const bool unreadable = key.state == PrefsKeyFile::State::Unreadable;
    const std::string what = key.state == PrefsKeyFile::State::Missing   ? "is missing (" + key.detail + ")"
                             : unreadable                                ? "could not be read (" + key.detail + ")"
                             : key.state == PrefsKeyFile::State::NotAKey ? "is not a key file (" + key.detail + ")"
                                                                         : "is damaged (" + key.detail + ")";
    std::filesystem::path keyAside;
    std::string moveError;
    bool keptKey = false;
    // An empty named file holds nothing: it is filled with the new key.
    const bool fillEmpty = named && key.empty;
    // When the database cannot be written, the key file is not touched either. An empty named file
    // stays in place because the new key may be written over it.
    if (canWrite && key.state != PrefsKeyFile::State::Missing && !fillEmpty)
        keptKey = MoveAside(keyPath, unreadable ? "unreadable" : "damaged", keyAside, &moveError);
    // Tells whether the path may be written. PrefsKeyFile::Write replaces what is there, so a key
    // file that could not be moved must not reach it.
    const bool keyFree = key.state == PrefsKeyFile::State::Missing || keptKey || fillEmpty;

    const PrefsCipher::Secret secret = PrefsCipher::RandomSecret();
    cipher_ = std::make_unique<PrefsCipher>(secret);
    LoadOtherKeys();
    // Counted with the new key and the kept ones. Values that a kept key opens are not lost,
    // although the key file itself is gone.
    const std::size_t lost = CountUnopenable();
    std::string error;
    bool keyWritten = false;
    if (canWrite && keyFree) keyWritten = PrefsKeyFile::Write(keyPath, secret, error);
    // A copy is kept as soon as the save has a history with another key: the notice may lead the
    // player to put that one back, and what this run seals must then still open.
    if (keyWritten && (storedKeyId || hasSecureRows)) KeepOtherKeyFile(secret);
    secureWritable = keyWritten && writable;

    // The new key lives only in memory here. keyWritten is false, so secureWritable is too, and
    // encrypted values are not written under a key that ends with the run.
    if (canWrite && !keyFree) {
        Notice("Preferences: the key file " + keyPath.string() + " " + what + " and could not be moved aside (" +
               moveError + "); it is left as it is" +
               (lost > 0 ? ", " + values(lost) + " saved in " + dbPath.string() + readAsAbsent(lost) + ","
                          : std::string(",")) +
               " and encrypted progress lasts only until the game closes.");
        return;
    }
    if (lost > 0) {
        // A copy of the whole database is kept before the run changes it, as its unopened values
        // could be recovered with the right key.
        const auto copy = canWrite ? CopyDatabaseAside("keyless") : std::nullopt;
        std::string message = "Preferences: the key file " + keyPath.string() + " " + what + ", so the " +
                              values(lost) + " saved in " + dbPath.string() +
                              " (such as clues and progress)" + readAsAbsent(lost) + "; the other settings are kept.";
        if (copy) message += " A copy of the database was kept as " + copy->string() + ".";
        if (keptKey && unreadable)
            message += " The key file is kept whole as " + keyAside.string() +
                       "; to get that progress back, let your account read it (chown or chmod it) and give it its "
                       "old name " + keyPath.filename().string() + ".";
        else if (keptKey)
            message += " The old key file was kept as " + keyAside.string() + ".";
        if (unreadable && !keptKey)
            message += " Letting your account read it recovers that progress.";
        else if (!unreadable)
            message += " Putting the original key file back as " + keyPath.string() + " recovers that progress.";
        if (keyWritten) message += " What is saved from now on stays readable either way.";
        Notice(std::move(message) + BackupSentence());
    } else if (key.state != PrefsKeyFile::State::Missing && keyWritten) {
        Log::Warning("Preferences: the key file " + keyPath.string() + " " + what +
                     (fillEmpty ? "; it held nothing and a new key was written into it."
                                : "; nothing saved needs it, so it was replaced (the old one is kept as " +
                                      keyAside.string() + ")."));
    }
    if (keyWritten) {
        // The key file is on disk by now, so the database may name it.
        WriteKeyId();
    } else if (canWrite) {
        Notice("Preferences: the key file " + keyPath.string() + " cannot be written (" + error +
               "); encrypted progress lasts only until the game closes.");
    }
}

// ---- writes ----

void SqlitePreferenceStores::Impl::ReportWriteFailure(const std::string& what) {
    // Switches saving off before the test below, so a repeated failure has the same effect without
    // a second notice. Nothing switches it on again in this run, and later changes go to the maps
    // alone.
    writable = false;
    secureWritable = false;
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    Notice("Preferences: changes cannot be saved (" + what +
           "); the disk may be full or read-only. The game goes on, and changes last only until it closes.");
}

void SqlitePreferenceStores::Impl::WriteFailed(int rc) {
    // Inside a scope the failure is only noted, which makes CanWrite false. EndTransaction rolls
    // back and reports once the outermost scope ends. Outside a scope there is nothing to undo,
    // and the report follows at once.
    if (depth_ > 0) {
        txFailed_ = true;
        if (txFailureCode_ == SQLITE_OK) txFailureCode_ = rc;
        return;
    }
    ReportWriteFailure(sqlite3_errstr(rc));
}

void SqlitePreferenceStores::Impl::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Reset straight away, so the statement holds no lock and can be bound again. The bindings
    // stay until then and may point to memory that is gone, so each user binds all its parameters
    // before the next step.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) WriteFailed(rc);
}

void SqlitePreferenceStores::Impl::BeginTransaction() {
    // The depth is raised for an inner scope as well, which starts nothing of its own. Only the
    // outermost one clears the state and talks to SQLite.
    if (depth_++ > 0) return;
    txFailed_ = false;
    txFailureCode_ = SQLITE_OK;
    txOpen_ = false;
    if (db_ == nullptr || !writable) return;
    // IMMEDIATE asks for the write lock now, so a lock conflict shows up here and not at some
    // write in the middle of the scope.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        txOpen_ = true;
    else
        WriteFailed(sqlite3_extended_errcode(db_));
}

void SqlitePreferenceStores::Impl::EndTransaction() {
    // An end without a begin must not lower the depth to -1, or the next scope would be
    // miscounted.
    if (depth_ == 0) {
        Log::Warning("Preferences: a transaction scope ended that was never begun.");
        return;
    }
    // Inner scopes end without a commit: three nested scopes count down to 2 and 1, and only the
    // last one, at 0, goes on.
    if (--depth_ > 0) return;
    // No transaction was opened, either because nothing can be written or because BEGIN failed.
    // Only the second case has something to report.
    if (!txOpen_) {
        if (txFailed_) ReportWriteFailure(sqlite3_errstr(txFailureCode_));
        return;
    }
    txOpen_ = false;
    if (!txFailed_) {
        // A commit that fails is treated like a failed write: the code is noted and the rollback
        // follows.
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
        txFailureCode_ = sqlite3_extended_errcode(db_);
    }
    // Nothing of a failed scope reaches the file: it is all or nothing.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    // The maps keep the values of the failed scope, so the game goes on with them although the
    // file still has the old ones.
    ReportWriteFailure(sqlite3_errstr(txFailureCode_));
}

// ---- plain store ----

int SqlitePreferenceStores::Impl::PlainGetInt(std::string_view key, int defaultValue) {
    auto it = plain_.find(key);
    if (it == plain_.end()) return defaultValue;
    // A key that holds a string gives the default here, although PlainHasKey says that it exists.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void SqlitePreferenceStores::Impl::PlainSetInt(std::string_view key, int value) {
    // The map is changed before the database is tried, so the value holds for this run even if it
    // cannot be saved. A value of the other type under the same key is replaced.
    auto it = plain_.find(key);
    if (it == plain_.end())
        plain_.emplace(std::string(key), PlainValue(value));
    else
        it->second = value;
    if (!CanWrite()) return;
    sqlite3_stmt* st = upsertPlain_.get();
    // Bound without a copy: the view outlives the step, which is finished before this function
    // returns.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, value);
    Step(st);
}

std::string SqlitePreferenceStores::Impl::PlainGetString(std::string_view key, std::string_view defaultValue) {
    auto it = plain_.find(key);
    if (it == plain_.end()) return std::string(defaultValue);
    // The counterpart of PlainGetInt: a key that holds an int gives the default, and no number is
    // turned into text.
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
    // The row is deleted even when the map had no such key. LoadCache passes over rows of other
    // types or with numbers too large for an int, and those would otherwise stay in the file.
    if (!CanWrite()) return;
    sqlite3_stmt* st = deletePlain_.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(st);
}

// ---- encrypted store ----

// The current key first; a value it does not hold may have been sealed with one of the others.
std::string SqlitePreferenceStores::Impl::FindHashed(std::string_view key, const PrefsCipher*& cipher) {
    std::string hashed = cipher_->HashKey(key);
    cipher = cipher_.get();
    // Ends here in the usual case without hashing the name for each other key. A deletion stored
    // under the current key is found here too, and so hides a value that another key still holds.
    if (otherKeys_.empty() || secure_.find(hashed) != secure_.end()) return hashed;
    for (const OtherKey& other : otherKeys_) {
        std::string otherHashed = other.cipher->HashKey(key);
        if (secure_.find(otherHashed) != secure_.end()) {
            cipher = other.cipher.get();
            return otherHashed;
        }
    }
    // Held under no key: the caller gets the hash of the current one and finds nothing with it.
    return hashed;
}

// Returns a pointer into secure_, or null for absent, deleted and unopenable values alike. The
// pointer is good until the entry is set or erased, so the views copy the value out at once.
const SecureValue* SqlitePreferenceStores::Impl::SecureFind(std::string_view key) {
    const PrefsCipher* cipher = nullptr;
    const std::string hashed = FindHashed(key, cipher);
    auto it = secure_.find(hashed);
    if (it == secure_.end()) return nullptr;
    SecureEntry& entry = it->second;
    if (!entry.opened) {
        // Set before the attempt, so a value that does not open costs one attempt and not one for
        // each read.
        entry.opened = true;
        bool deletion = false;
        if (auto plaintext = cipher->Open(hashed, entry.sealed)) {
            deletion = IsDeletion(*plaintext);
            if (!deletion) entry.value = Decode(*plaintext);
            // Wipes the opened bytes; only the decoded value stays in memory.
            sodium_memzero(plaintext->data(), plaintext->size());
        }
        // A deletion is a normal reason for having no value. Anything else means that the seal did
        // not open or the content did not decode, and the first such case in a run is logged.
        if (!entry.value && !deletion) {
            if (!decryptFailureReported_) {
                decryptFailureReported_ = true;
                Log::Warning("Preferences: an encrypted value could not be opened and reads as its default.");
            }
        }
    }
    return entry.value ? &*entry.value : nullptr;
}

// Writes under the current key, whichever key held the value before. The decoded value is kept
// beside the sealed one, so the next read does not have to open it.
void SqlitePreferenceStores::Impl::SecureSet(std::string_view key, SecureValue value) {
    std::string hashed = cipher_->HashKey(key);
    std::string plaintext = Encode(value);
    SecureEntry entry;
    entry.sealed = cipher_->Seal(hashed, plaintext);
    sodium_memzero(plaintext.data(), plaintext.size());
    entry.value = std::move(value);
    entry.opened = true;
    // The value under another key is replaced, not left to come back later.
    const bool others = !otherKeys_.empty();
    // Several statements follow when there are other keys, and the scope makes them commit
    // together: the old row must not go without the new one. With a single key one statement is
    // enough, and SQLite commits it by itself.
    if (others) BeginTransaction();
    for (const OtherKey& other : otherKeys_) EraseSecure(other.cipher->HashKey(key));
    auto [it, inserted] = secure_.insert_or_assign(std::move(hashed), std::move(entry));
    (void)inserted;
    if (CanWrite() && secureWritable) {
        sqlite3_stmt* st = upsertSecure_.get();
        // Bound from the map entry, as hashed and entry have been moved from. The strings stay in
        // place until the step is done.
        sqlite3_bind_blob(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, it->second.sealed.data(), static_cast<int>(it->second.sealed.size()), SQLITE_STATIC);
        Step(st);
    }
    if (others) EndTransaction();
}

void SqlitePreferenceStores::Impl::EraseSecure(const std::string& hashed) {
    // LoadCache keeps each row that has a valid hash, so what is missing in the map is missing in
    // the file, and no statement is needed.
    if (secure_.erase(hashed) == 0) return;
    if (!CanWrite() || !secureWritable) return;
    sqlite3_stmt* st = deleteSecure_.get();
    sqlite3_bind_blob(st, 1, hashed.data(), static_cast<int>(hashed.size()), SQLITE_STATIC);
    Step(st);
}

// Removes the value under each known key. A plain erase would do if each stored value could be
// opened; otherwise a deletion is stored in its place, and FindHashed then meets it before a value
// that another key brings back.
void SqlitePreferenceStores::Impl::SecureDeleteKey(std::string_view key) {
    const bool others = !otherKeys_.empty();
    if (others) BeginTransaction();
    const std::string hashed = cipher_->HashKey(key);
    if (UnknownRowsExist()) {
        // The unknown key may hold this value too: the deletion is kept, to win over it later.
        SecureEntry entry;
        const std::string tag(1, static_cast<char>(kTagDeleted));
        entry.sealed = cipher_->Seal(hashed, tag);
        // Opened with no value is how an entry reads as absent, so SecureFind returns null without
        // opening the mark.
        entry.opened = true;
        auto [it, inserted] = secure_.insert_or_assign(hashed, std::move(entry));
        (void)inserted;
        if (CanWrite() && secureWritable) {
            sqlite3_stmt* st = upsertSecure_.get();
            sqlite3_bind_blob(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 2, it->second.sealed.data(), static_cast<int>(it->second.sealed.size()),
                              SQLITE_STATIC);
            Step(st);
        }
    } else {
        secure_.erase(hashed);
        if (CanWrite() && secureWritable) {
            sqlite3_stmt* st = deleteSecure_.get();
            sqlite3_bind_blob(st, 1, hashed.data(), static_cast<int>(hashed.size()), SQLITE_STATIC);
            Step(st);
        }
    }
    for (const OtherKey& other : otherKeys_) EraseSecure(other.cipher->HashKey(key));
    if (others) EndTransaction();
}

bool SqlitePreferenceStores::Impl::UnknownRowsExist() {
    // Counting opens each value, so the answer is kept. New values are sealed under the current
    // key and cannot add to the unknown ones, so an answer that has grown old causes at most a
    // deletion mark that was not needed.
    if (!unknownRows_) unknownRows_ = CountUnopenable() > 0;
    return *unknownRows_;
}

// What the key that saved last holds, sealed again under the key in place, its deletions carried
// out: all in one transaction. False when the names are not known or the writes failed.
bool SqlitePreferenceStores::Impl::Reseal(const PrefsCipher& last) {
    // The rows hold only hashes of the names, so they cannot be hashed again under another key
    // unless somebody supplies the names.
    if (!options_.secureKeyNames) return false;
    const std::vector<std::string> names = options_.secureKeyNames();
    BeginTransaction();
    for (const std::string& name : names) {
        const std::string hashed = last.HashKey(name);
        auto it = secure_.find(hashed);
        if (it == secure_.end()) continue;
        auto plaintext = last.Open(hashed, it->second.sealed);
        // A value that does not open is left as it is, and CountUnopenable counts it later.
        if (!plaintext) continue;
        if (IsDeletion(*plaintext)) {
            // Carries the deletion over to the current key and erases the mark under the other
            // one; it stays a mark as long as unknown values remain.
            SecureDeleteKey(name);
        } else if (auto value = Decode(*plaintext)) {
            // Erases the row under the other key, after which the iterator must not be used. The
            // plaintext is a copy of its own and can still be wiped below.
            SecureSet(name, std::move(*value));
        }
        sodium_memzero(plaintext->data(), plaintext->size());
    }
    // Part of the same transaction, so the database does not name the current key while the values
    // still lie under the other one.
    WriteKeyId();
    EndTransaction();
    // A failed commit has cleared writable by now, so this tells whether the new rows reached the
    // file. Values with a name missing from the list stay under the other key and are still found
    // through otherKeys_.
    return writable;
}

void SqlitePreferenceStores::Impl::DeleteAll() {
    plain_.clear();
    secure_.clear();
    // No rows are left, so none is unknown, and the next deletion needs no mark.
    unknownRows_ = false;
    BeginTransaction();
    // Does not ask for secureWritable: the encrypted rows go even in a run that may not write new
    // ones. The meta table stays, so the save still names its key.
    if (CanWrite()) {
        const int rc = sqlite3_exec(db_, "DELETE FROM plain; DELETE FROM secure;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) WriteFailed(sqlite3_extended_errcode(db_));
    }
    EndTransaction();
}

// ---- the two stores over the one storage ----

namespace {

// Passes the plain interface on to Impl. It holds a reference only, and since Impl owns the view,
// the reference lives as long as it is needed.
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

// Passes the encrypted interface on to Impl and turns the typed value into what the caller asked
// for. A value of another type gives the default, just as an absent one does.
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
        // A stored array comes back with its own length, even if that differs from size; the
        // caller has to check it. Only the fallback uses size, and a negative one gives an empty
        // array.
        if (ints) return *ints;
        return std::vector<int>(static_cast<std::size_t>(size > 0 ? size : 0), fill);
    }
    void SetIntArray(std::string_view key, const std::vector<int>& values) override {
        impl_.SecureSet(key, SecureValue(values));
    }
    // Has to open the value, since a deletion or a value that does not open counts as absent
    // although its row exists.
    bool HasKey(std::string_view key) override { return impl_.SecureFind(key) != nullptr; }
    void DeleteKey(std::string_view key) override { impl_.SecureDeleteKey(key); }
    void DeleteAll() override { impl_.DeleteAll(); }

private:
    SqlitePreferenceStores::Impl& impl_;
};

}  // namespace

SqlitePreferenceStores::SqlitePreferenceStores(const PrefsOptions& options)
    : impl_(std::make_unique<Impl>(options)) {
    // Made here and not in the constructor of Impl, as the view classes need the complete Impl and
    // are defined after it.
    impl_->plainView = std::make_unique<PlainView>(*impl_);
    impl_->secureView = std::make_unique<SecureView>(*impl_);
}

// Defined in this file because destroying the unique_ptr needs the complete type of Impl.
SqlitePreferenceStores::~SqlitePreferenceStores() = default;

std::unique_ptr<SqlitePreferenceStores> SqlitePreferenceStores::Open(const PrefsOptions& options) {
    return std::make_unique<SqlitePreferenceStores>(options);
}

PlainPrefs& SqlitePreferenceStores::Plain() { return *impl_->plainView; }
SecurePrefs& SqlitePreferenceStores::Secure() { return *impl_->secureView; }
void SqlitePreferenceStores::BeginTransaction() { impl_->BeginTransaction(); }
void SqlitePreferenceStores::EndTransaction() { impl_->EndTransaction(); }
const std::vector<std::string>& SqlitePreferenceStores::Notices() const { return impl_->notices; }
// Tells the state of this moment: it turns false during a run when a write fails, so a caller
// should not keep the answer from the start.
bool SqlitePreferenceStores::Persistent() const { return impl_->writable; }
// Can be false while Persistent is true, when the settings are saved but no key could be kept on
// disk.
bool SqlitePreferenceStores::SecurePersistent() const { return impl_->writable && impl_->secureWritable; }
const std::filesystem::path& SqlitePreferenceStores::DatabasePath() const { return impl_->dbPath; }
const std::filesystem::path& SqlitePreferenceStores::KeyFilePath() const { return impl_->keyPath; }

}  // namespace engine
