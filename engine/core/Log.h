#pragma once
// The platform debug log: one process-wide sink, standard error by default; tests swap in a recorder.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes every line to standard error with a level prefix.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Keeps every line; tests read it back.
class MemoryLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view message) override;
    std::vector<Line> Lines() const;
    std::size_t Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; nullptr restores standard error. Returns the previous sink.
    static LogSink* SetSink(LogSink* sink);
};

// Installs a sink for the lifetime of the scope (tests).
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink) : previous_(Log::SetSink(&sink)) {}
    ~ScopedLogSink() { Log::SetSink(previous_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* previous_;
};

}  // namespace engine
