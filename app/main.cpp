// velmora-cup: the game in its SDL window (or offscreen with --offscreen).

#include "engine/core/Engine.h"
#include "engine/sdl/SdlApp.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    engine::GameDescription game;
    game.program = "velmora-cup";
    game.version = VELMORA_VERSION;
    game.assetsDir = VELMORA_ASSETS_DIR;
    game.firstScene = "start";
    game.setUp = [](engine::Engine& /*engine*/, const engine::AppOptions& /*options*/) {
        // Services, preference stores (options.dataDir) and game systems are wired here.
    };
    return engine::SdlApp::Main(argc, argv, game);
}
