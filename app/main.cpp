// velmora-cup: the game in its SDL window (or offscreen with --offscreen).

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/SdlApp.h"
#include "engine/services/DefaultServices.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // Declared before the runner makes the engine, so that they outlive it.
    engine::Services services;

    engine::GameDescription game;
    game.program = "velmora-cup";
    game.version = VELMORA_VERSION;
    game.assetsDir = VELMORA_ASSETS_DIR;
    game.firstScene = "start";
    game.setUp = [&services](engine::Engine& engine, const engine::AppOptions& options) {
        engine::PrefsOptions prefs;
        prefs.dataDirectory = engine::DataDirectory::Resolve(options.dataDir);
        // The app-events file is kept beside the saves.
        services = engine::MakeDefaultServices(VELMORA_VERSION, prefs.dataDirectory);
        // The secret of the encrypted store: beside the saves unless a setting names another file.
        if (const char* keyFile = std::getenv("VELMORA_KEY_FILE"); keyFile && *keyFile) prefs.keyFile = keyFile;
        services.prefs = engine::SqlitePreferenceStores::Open(prefs);
        engine.SetServices(&services);
    };
    return engine::SdlApp::Main(argc, argv, game);
}
