#pragma once
// What every fuzzer shares: a scratch folder of its own (in memory when /dev/shm is there) and a
// log that keeps nothing, so that a million reports cost nothing.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

class QuietLog final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// VELMORA_FUZZ_LOG=1 keeps the log on standard error, to see what an artefact does.
inline void SilenceLog() {
    static QuietLog quiet;
    static const bool keep = std::getenv("VELMORA_FUZZ_LOG") != nullptr;
    if (!keep) engine::Log::SetSink(&quiet);
}

// Made once per process, emptied by the caller as it needs.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path dir = base / ("velmora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return dir;
    }();
    return path;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Stops the run as a crash does, so that a broken promise is kept as an artefact.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
