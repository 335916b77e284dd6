// The values of a save as the stores decode them: plain ints, texts and blobs under the game's
// keys, saved arrays with any length and elements, sealed values whose plaintext is any bytes,
// sealed bytes that open under no key, and values moved from one key to another.
//
// Input: records of [kind][key index][length][payload bytes].

#include <sqlite3.h>

#include <cstring>

#include "fuzz/PrefsFixture.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto dir = fuzz::Scratch() / "values";
        std::filesystem::create_directories(dir);
        fuzz::WriteKnownKey(dir);
        // The store sets up its own schema and key id.
        engine::SqlitePreferenceStores::Open(fuzz::OptionsFor(dir))->Plain().SetInt("notFirstLaunch", 1);
        return dir;
    }();
    return folder;
}

struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    void Exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

void Insert(sqlite3* db, const char* sql, const std::string& a, bool aBlob, const void* b, int bSize, int kind) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
    if (aBlob)
        sqlite3_bind_blob(st, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(st, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    switch (kind) {
        case 0: {
            sqlite3_int64 v = 0;
            std::memcpy(&v, b, std::min<std::size_t>(sizeof(v), static_cast<std::size_t>(bSize)));
            sqlite3_bind_int64(st, 2, v);
            break;
        }
        case 1: sqlite3_bind_text(st, 2, static_cast<const char*>(b), bSize, SQLITE_TRANSIENT); break;
        case 2: sqlite3_bind_double(st, 2, bSize * 0.5); break;
        default: sqlite3_bind_blob(st, 2, b, bSize, SQLITE_TRANSIENT); break;
    }
    sqlite3_step(st);
    sqlite3_finalize(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const auto& folder = Folder();
    static const engine::PrefsCipher cipher(fuzz::KnownSecret());
    const auto& keys = fuzz::GameKeys();
    {
        Db db;
        if (sqlite3_open((folder / engine::SqlitePreferenceStores::kDatabaseFileName).c_str(), &db.db) != SQLITE_OK)
            fuzz::Broken("cannot open the fixture's database");
        db.Exec("BEGIN; DELETE FROM plain; DELETE FROM secure;");
        const char* plainSql = "INSERT OR REPLACE INTO plain(key, value) VALUES(?1, ?2)";
        const char* secureSql = "INSERT OR REPLACE INTO secure(hkey, sealed) VALUES(?1, ?2)";
        for (std::size_t at = 0; at + 3 <= size;) {
            const int kind = data[at] % 7;
            const std::string& key = keys[data[at + 1] % keys.size()];
            const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
            const std::uint8_t* payload = data + at + 3;
            at += 3 + length;
            const int n = static_cast<int>(length);
            switch (kind) {
                case 0:  // a plain integer, inside or outside the range of an int
                case 1:  // a plain text
                case 2:  // a plain real, a type the store never writes
                case 3:  // a plain blob, likewise
                    Insert(db.db, plainSql, key, false, payload, n, kind);
                    break;
                case 4: {  // sealed under its own key: the plaintext is any bytes
                    const std::string hashed = cipher.HashKey(key);
                    const std::string sealed = cipher.Seal(hashed, std::string(reinterpret_cast<const char*>(payload), length));
                    Insert(db.db, secureSql, hashed, true, sealed.data(), static_cast<int>(sealed.size()), 3);
                    break;
                }
                case 5: {  // sealed bytes that open under no key
                    const std::string hashed = cipher.HashKey(key);
                    Insert(db.db, secureSql, hashed, true, payload, n, 3);
                    break;
                }
                default: {  // a value moved from another key, or kept under a hashed key of any length
                    const std::string& other = keys[(data[at - length - 2] + 1) % keys.size()];
                    const std::string sealed = cipher.Seal(cipher.HashKey(other), std::string(reinterpret_cast<const char*>(payload), length));
                    const std::string hashed = length % 2 ? cipher.HashKey(key) : cipher.HashKey(key).substr(0, length % 32);
                    Insert(db.db, secureSql, hashed, true, sealed.data(), static_cast<int>(sealed.size()), 3);
                    break;
                }
            }
        }
        db.Exec("COMMIT;");
    }
    auto stores = engine::SqlitePreferenceStores::Open(fuzz::OptionsFor(folder));
    fuzz::ReadEverything(*stores);
    if (!stores->Notices().empty()) fuzz::Broken("readable values were told as a damaged save");
    return 0;
}
