// A file's bytes for the tests: read whole, written whole, and a save's page damaged.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine_test {

// The whole file; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Overwrites the leaf page of the SQLite file `db` that holds `text` (not an inner page that
// only names it).
inline void DamageLeafHolding(const std::filesystem::path& db, const std::string& text) {
    std::string content = ReadFile(db);
    constexpr std::size_t kPage = 4096;
    for (std::size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) {
        const std::size_t page = at / kPage * kPage;
        if (page == 0 || content[page] != 0x0a) continue;
        content.replace(page + 8, kPage - 8, std::string(kPage - 8, '\x5a'));
        WriteFile(db, content);
        return;
    }
    ADD_FAILURE() << "no leaf page holds " << text;
}

}  // namespace engine_test
