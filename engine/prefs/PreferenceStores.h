#pragma once
// The two key-value preference stores the game keeps its state in between runs.
// Both live in one storage; the encrypted one hashes its keys and seals its values.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Ints and strings by key, stored as they are.
class PlainPrefs {
public:
    virtual ~PlainPrefs() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

// Ints, strings and int arrays under hashed keys with sealed values.
class SecurePrefs {
public:
    virtual ~SecurePrefs() = default;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // An absent (or unreadable) array reads as `size` copies of `fill`.
    virtual std::vector<int> GetIntArray(std::string_view key, int size, int fill) = 0;
    virtual void SetIntArray(std::string_view key, const std::vector<int>& values) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Empties the whole storage: the plain entries go too.
    virtual void DeleteAll() = 0;
};

// Both stores over one storage, plus the transaction scope that groups writes.
class PreferenceStores {
public:
    virtual ~PreferenceStores() = default;
    virtual PlainPrefs& Plain() = 0;
    virtual SecurePrefs& Secure() = 0;
    // Nested scopes join the outermost one; the writes commit when it ends.
    virtual void BeginTransaction() = 0;
    virtual void EndTransaction() = 0;
};

// Writes between construction and destruction commit together.
class PrefsTransaction {
public:
    explicit PrefsTransaction(PreferenceStores& stores) : stores_(stores) { stores_.BeginTransaction(); }
    ~PrefsTransaction() { stores_.EndTransaction(); }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    PreferenceStores& stores_;
};

}  // namespace engine
