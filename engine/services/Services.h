#pragma once
// The platform services scripts use, behind small interfaces that tests replace.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class LogSink;
class PreferenceStores;

// Uniform integers in [minInclusive, maxExclusive).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A separate generator seeded from the clock (or, in tests, from this one).
    virtual std::unique_ptr<RandomSource> NewGenerator() = 0;
};

struct LocalDate {
    int year = 1970;
    int month = 1;      // 1 to 12
    int day = 1;        // 1 to 31
    int dayOfWeek = 4;  // Sunday 0 to Saturday 6
};

class DateSource {
public:
    virtual ~DateSource() = default;
    virtual LocalDate Today() = 0;
};

// The system locale as a language code ("fr") and a country code ("CA"); either may be empty.
struct LocaleInfo {
    std::string language;
    std::string country;
};

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    // None when the system gives no locale at all.
    virtual std::optional<LocaleInfo> SystemLocale() = 0;
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual std::string Version() = 0;
    virtual void Quit() = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the system's opener; true when it could be started.
    virtual bool Open(const std::string& url) = 0;
};

// The app-events analytics client.
class AppEvents {
public:
    virtual ~AppEvents() = default;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogEvent(const std::string& name, std::optional<float> value = std::nullopt,
                          const std::map<std::string, std::string>& parameters = {}) = 0;
};

// One text file being written line by line; each line reaches the file as it is written.
class TextLineWriter {
public:
    virtual ~TextLineWriter() = default;
    // False once a write has failed.
    virtual bool WriteLine(const std::string& line) = 0;
};

// Text files in the user's desktop folder, by plain file name.
class DesktopFiles {
public:
    virtual ~DesktopFiles() = default;
    virtual std::optional<std::vector<std::string>> ReadLines(const std::string& fileName) = 0;
    virtual bool WriteLines(const std::string& fileName, const std::vector<std::string>& lines) = 0;
    // Creates the file, or empties it, for writing line by line; null when it cannot be opened.
    virtual std::unique_ptr<TextLineWriter> OpenForWriting(const std::string& /*fileName*/) { return nullptr; }
};

struct Services {
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<DateSource> date;
    std::unique_ptr<LocaleSource> locale;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<AppEvents> analytics;
    std::unique_ptr<DesktopFiles> desktop;
    std::unique_ptr<PreferenceStores> prefs;
    // The developer sink; null discards what it is given (a normal run).
    LogSink* devLog = nullptr;
};

}  // namespace engine
