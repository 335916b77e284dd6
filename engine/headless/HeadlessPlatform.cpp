/*
 * Assembles an engine that runs without a display, together with its log capture, data folder,
 * test services and scenario driver. The constructor body works in dependency order: log sink
 * first, then the folder, the services that may open preferences in it, and last the engine and
 * driver that use them. Teardown relies on the member order in the class, which undoes these steps
 * in reverse.
 */
#include "engine/headless/HeadlessPlatform.h"

#include <system_error>

#include "engine/prefs/PreferenceStores.h"
#include "engine/services/EngineAppServices.h"
#include "engine/services/FixedDateSource.h"
#include "engine/services/FixedLocaleSource.h"
#include "engine/services/FolderDesktopFiles.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/TempDesktopFiles.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {

// Keeps every line, and hands errors on to the sink it replaced when asked to.
class CapturingLogSink final : public MemoryLogSink {
public:
    // Takes the address of the pointer because the replaced sink is known only after SetSink
    // returns, and that call already needs this object.
    CapturingLogSink(bool echoErrors, LogSink** previous) : echoErrors_(echoErrors), previous_(previous) {}
    void Write(LogLevel level, std::string_view message) override {
        MemoryLogSink::Write(level, message);
        if (echoErrors_ && level == LogLevel::Error) {
            // With no earlier sink to pass to, the error still reaches stderr.
            if (*previous_)
                (*previous_)->Write(level, message);
            else
                StderrLogSink().Write(level, message);
        }
    }

private:
    bool echoErrors_;
    LogSink** previous_;
};

// Gives null when the service is of another type, so a typed accessor of the platform may be used
// only if its service has the expected class.
template <class T>
T* As(const auto& service) {
    return dynamic_cast<T*>(service.get());
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::string assetsRoot)
    : HeadlessPlatform([&] {
          HeadlessOptions o;
          o.assetsRoot = std::move(assetsRoot);
          return o;
      }()) {}

HeadlessPlatform::SinkRestore::~SinkRestore() {
    // The flag is separate from the pointer because null is a possible previous sink. If
    // construction fails before the swap, the current sink is left alone.
    if (installed) Log::SetSink(previous);
}

HeadlessPlatform::OwnedFolder::~OwnedFolder() {
    if (!owned) return;
    std::error_code ec;
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::filesystem::remove_all(path, ec);
}

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {
    log_ = std::make_unique<CapturingLogSink>(options_.echoErrors, &sink_.previous);
    sink_.previous = Log::SetSink(log_.get());
    sink_.installed = true;

    data_.path = options_.dataDirectory;
    if (data_.path.empty()) {
        data_.path = TempDesktopFiles::MakeTempFolder("velmora-data-");
        // Set only for a folder made here; a folder given by the caller stays on disk.
        data_.owned = true;
    }

    services_ = MakeTestServices(options_.services);
    services_.devLog = &devLog_;
    // Must follow the choice of folder, since the opener receives its final path.
    if (options_.openPrefs) services_.prefs = options_.openPrefs(data_.path);
    // These are non-owning pointers into services_, looked up once; a service exchanged later
    // through services() is not followed.
    urls_ = As<RecordingUrlOpener>(services_.urls);
    analytics_ = As<LocalAppEvents>(services_.analytics);
    date_ = As<FixedDateSource>(services_.date);
    locale_ = As<FixedLocaleSource>(services_.locale);
    desktop_ = As<FolderDesktopFiles>(services_.desktop);
    app_ = As<EngineAppServices>(services_.app);

    EngineSettings settings;
    settings.strict = options_.strict;
    settings.screenWidth = options_.screenWidth;
    settings.screenHeight = options_.screenHeight;
    settings.developer = options_.developer;
    engine_ = std::make_unique<Engine>(options_.assetsRoot, settings);
    InstallUiModule(*engine_);
    engine_->SetServices(&services_);
    engine_->input().SetKeyboardPresent(options_.keyboardPresent);
    driver_ = std::make_unique<ScenarioDriver>(*engine_, kFrameTicks);
}

// Members go in reverse order: driver, engine, services, data folder, then the sink. So the
// services are gone before the folder is removed, and the old sink is back before the capturing
// one is freed.
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::StartScene(const std::string& name) { engine_->LoadSceneNow(name); }

}  // namespace engine
