#pragma once
// The backend that draws nothing: the real engine and game at a fixed 1/60 s frame, a
// 720×1280 screen, strict callbacks, test services and a scenario driver for touches and keys.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/ScenarioDriver.h"
#include "engine/services/DefaultServices.h"
#include "engine/services/Services.h"

namespace engine {

class EngineAppServices;
class FixedDateSource;
class FixedLocaleSource;
class FolderDesktopFiles;
class LocalAppEvents;
class PreferenceStores;
class RecordingUrlOpener;

struct HeadlessOptions {
    using PrefsOpener = std::function<std::unique_ptr<PreferenceStores>(const std::filesystem::path& folder)>;

    std::string assetsRoot;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool strict = true;
    bool keyboardPresent = true;
    // Developer mode, as the game binary's --developer: the developer keys act.
    bool developer = false;
    TestServicesOptions services;
    // Folder of the saved preferences; empty: a fresh temporary folder, removed with the
    // platform. Give the same folder to a second platform to play a later launch.
    std::filesystem::path dataDirectory;
    // Opens the preference stores in the data folder (see HeadlessPrefs.h for the SQLite
    // ones); empty leaves services().prefs null.
    PrefsOpener openPrefs;
    // Also pass the platform log's errors on to the log sink that was there before.
    bool echoErrors = false;
};

class HeadlessPlatform {
public:
    static constexpr Ticks kFrameTicks = kTicksPerSecond / 60;

    explicit HeadlessPlatform(HeadlessOptions options);
    explicit HeadlessPlatform(std::string assetsRoot);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Engine& engine() { return *engine_; }
    Services& services() { return services_; }
    ScenarioDriver& driver() { return *driver_; }

    // Loads a scene at once, as the backend does at start-up; the first frame runs on the next step.
    void StartScene(const std::string& name);
    // The application goes to the background / comes back.
    void Pause() { engine_->ApplicationPause(true); }
    void Resume() { engine_->ApplicationPause(false); }
    bool quitRequested() const { return engine_->quitRequested(); }

    // The test services, typed.
    RecordingUrlOpener& urls() { return *urls_; }
    LocalAppEvents& analytics() { return *analytics_; }
    FixedDateSource& date() { return *date_; }
    FixedLocaleSource& locale() { return *locale_; }
    FolderDesktopFiles& desktop() { return *desktop_; }
    EngineAppServices& app() { return *app_; }
    // Null unless HeadlessOptions::openPrefs was given.
    PreferenceStores* prefs() { return services_.prefs.get(); }
    // What went to the developer sink and to the platform's debug log.
    MemoryLogSink& devLog() { return devLog_; }
    MemoryLogSink& log() { return *log_; }
    const std::filesystem::path& dataDirectory() const { return data_.path; }

private:
    // Puts the replaced log sink back, also when construction fails half-way.
    struct SinkRestore {
        LogSink* previous = nullptr;
        bool installed = false;
        ~SinkRestore();
    };
    // Removes the data folder it made.
    struct OwnedFolder {
        std::filesystem::path path;
        bool owned = false;
        ~OwnedFolder();
    };

    HeadlessOptions options_;
    std::unique_ptr<MemoryLogSink> log_;
    SinkRestore sink_;
    OwnedFolder data_;
    MemoryLogSink devLog_;
    // Declared before the engine, so that the objects go first.
    Services services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScenarioDriver> driver_;

    RecordingUrlOpener* urls_ = nullptr;
    LocalAppEvents* analytics_ = nullptr;
    FixedDateSource* date_ = nullptr;
    FixedLocaleSource* locale_ = nullptr;
    FolderDesktopFiles* desktop_ = nullptr;
    EngineAppServices* app_ = nullptr;
};

}  // namespace engine
