/*
 * Sends each message to one current sink: the one installed through SetSink, or a stderr sink when
 * none is set. One mutex covers both the choice of sink and the write, while MemoryLogSink has its
 * own lock because its lines can also be read directly.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging works even during static initialisation of other files.
StderrLogSink& DefaultSink() {
    static StderrLogSink sink;
    return sink;
}
LogSink* g_sink = nullptr;
std::mutex g_sinkMutex;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

// Through C's stderr, which exists before any static initialisation runs: a setting refused
// while the game's constants are set up is said before the C++ streams may exist.
void StderrLogSink::Write(LogLevel level, std::string_view message) {
    // The whole line is assembled first and handed over in one fwrite, rather than in separate
    // pieces.
    std::string line = Prefix(level);
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void MemoryLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(message)});
}

std::vector<MemoryLogSink::Line> MemoryLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so later writes do not disturb the caller's list.
    return lines_;
}

std::size_t MemoryLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // Held during the write, so a sink's Write must not log through Log itself: this mutex is not
    // recursive.
    std::lock_guard lock(g_sinkMutex);
    (g_sink ? *g_sink : static_cast<LogSink&>(DefaultSink())).Write(level, message);
}

// Null brings back the stderr sink. The sink is not owned here, so it must outlive its
// installation; the returned pointer lets a caller restore the previous one.
LogSink* Log::SetSink(LogSink* sink) {
    std::lock_guard lock(g_sinkMutex);
    LogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

}  // namespace engine
