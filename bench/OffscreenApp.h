#pragma once
// The offscreen app with an engine of its frame size attached, as the SDL benchmarks open it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/services/DefaultServices.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UiModule.h"

namespace bench {

// Opens the offscreen app and attaches a new engine with the UI module; leaves the process
// when the app cannot be opened.
inline void OpenOffscreenEngine(std::unique_ptr<engine::SdlApp>& app, std::unique_ptr<engine::Engine>& eng) {
    engine::AppOptions options;
    options.offscreen = true;
    app = std::make_unique<engine::SdlApp>(options);
    std::string error;
    if (!app->Open(&error)) {
        std::fprintf(stderr, "cannot open the offscreen app: %s\n", error.c_str());
        std::exit(1);
    }
    engine::EngineSettings settings;
    settings.screenWidth = app->window().viewport().w;
    settings.screenHeight = app->window().viewport().h;
    eng = std::make_unique<engine::Engine>(VELMORA_ASSETS_DIR, settings);
    engine::InstallUiModule(*eng);
    app->Attach(*eng);
}

// The game's engine on the offscreen app, its log quiet, its saves in `dataDir`; the folder is
// removed at the end when `removeDir`.
struct OffscreenGame {
    OffscreenGame(std::filesystem::path dataDir, bool removeDir) : dir(std::move(dataDir)), removeDir_(removeDir) {
        OpenOffscreenEngine(app, engine);
        services = engine::MakeTestServices();
        engine::PrefsOptions prefs;
        prefs.dataDirectory = dir;
        services.prefs = engine::SqlitePreferenceStores::Open(prefs);
        engine->SetServices(&services);
    }
    ~OffscreenGame() {
        engine.reset();
        std::error_code ec;
        if (removeDir_) std::filesystem::remove_all(dir, ec);
    }
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    NullSink quiet;
    engine::ScopedLogSink scope{quiet};
    const std::filesystem::path dir;
    std::unique_ptr<engine::SdlApp> app;
    engine::Services services;
    std::unique_ptr<engine::Engine> engine;

private:
    bool removeDir_;
};

}  // namespace bench
