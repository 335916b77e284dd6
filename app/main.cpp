// velmora-cup: the game in its SDL window (or offscreen with --offscreen).

#include <cstdlib>
#include <optional>
#include <string>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/SdlApp.h"
#include "engine/services/DefaultServices.h"
#include "app/PlayerState.h"
#include "app/RunOptions.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

// --scene: the managers that live for the whole run, then the scene at once, as the start-up
// scene opens the first one; the start-up sequence itself does not run.
void OpenSceneDirectly(engine::Engine& engine, const std::string& scene) {
    if (!engine.resources().HasScene(scene))
        throw engine::BadOptionError("option --scene: no scene \"" + scene + "\" in " + engine.resources().root());
    if (!engine.resources().LoadScene(scene))
        throw engine::BadOptionError("option --scene: the scene \"" + scene + "\" is damaged");
    SaveManager::Instance().CallMeMaybe();
    // The play state as the saves leave it: the level data of the saved language.
    TheTransporter& transporter = TheTransporter::Instance();
    transporter.SetLangFromSave();
    transporter.GetLevelsDB();
    ColorsManager::Instance().CallMeMaybe();
    LocalizationManager::Instance().CallMeMaybe();
    InputSwitchManager::Instance().CallMeMaybe();
    DebugMe::Instance().CallMeMaybe();
    FacebookManager::Instance().CallMeMaybe();
    ScenesManager::Instance().LoadImmediateScene(scene);
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the runner makes the engine, so that they outlive it.
    engine::Services services;
    std::optional<std::string> firstScene;
    RunOptions run;

    engine::GameDescription game;
    game.program = "velmora-cup";
    game.version = VELMORA_VERSION;
    game.assetsDir = VELMORA_ASSETS_DIR;
    game.firstScene = "start";
    game.addOptions = [&firstScene, &run](engine::CommandLine& line) {
        line.AddValue("--scene", "NAME", "open the scene NAME first, without the start-up (screenshots, tests)",
                      [&firstScene](const std::string& name) -> std::string {
                          if (name.empty()) return "needs a scene name";
                          firstScene = name;
                          return "";
                      });
        run.AddTo(line);
    };
    game.setUp = [&services, &firstScene, &run](engine::Engine& engine, const engine::AppOptions& options) {
        engine::PrefsOptions prefs;
        prefs.dataDirectory = engine::DataDirectory::Resolve(options.dataDir);
        // The app-events file is kept beside the saves.
        services = engine::MakeDefaultServices(VELMORA_VERSION, prefs.dataDirectory);
        run.ApplyTo(services);
        // The secret of the encrypted store: beside the saves unless a setting names another file.
        if (const char* keyFile = std::getenv("VELMORA_KEY_FILE"); keyFile && *keyFile) prefs.keyFile = keyFile;
        services.prefs = engine::SqlitePreferenceStores::Open(prefs);
        engine.SetServices(&services);
        if (firstScene) OpenSceneDirectly(engine, *firstScene);
    };
    game.atExit = [&run](engine::Engine& engine) {
        if (run.stateOut) WriteFileAtomically(*run.stateOut, PlayerState(engine).dump(2) + "\n");
    };
    return engine::SdlApp::Main(argc, argv, game);
}
