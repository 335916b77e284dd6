#pragma once
// The offscreen app with an engine of its frame size attached, as the SDL benchmarks open it.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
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

}  // namespace bench
