// velmora-cup: the game in its SDL window (or offscreen with --offscreen).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Scripts/Debug/DebugMe.h"
#include "Scripts/Debug/InputScript.h"
#include "Scripts/Debug/LevelStart.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "engine/sdl/SdlApp.h"
#include "engine/services/DefaultServices.h"
#include "engine/services/OutputFile.h"
#include "app/PlayerState.h"
#include "app/RunOptions.h"
#include "app/SaveLog.h"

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

struct LevelChoice {
    int lang = 0;
    int day = 0;
    int level = 0;
};

// "L:D:N" with three whole numbers.
std::optional<LevelChoice> ReadLevel(const std::string& text) {
    LevelChoice c;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &c.lang, &c.day, &c.level, &tail) != 3) return std::nullopt;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the runner makes the engine, so that they outlive it.
    engine::Services services;
    std::optional<std::string> firstScene;
    std::optional<LevelChoice> level;
    std::optional<InputScript> input;
    RunOptions run;
    std::optional<std::string> saveLog;

    engine::GameDescription game;
    game.program = "velmora-cup";
    game.version = VELMORA_VERSION;
    game.assetsDir = VELMORA_ASSETS_DIR;
    game.firstScene = "start";
    game.addOptions = [&firstScene, &level, &input, &run, &saveLog](engine::CommandLine& line) {
        line.AddValue("--scene", "NAME", "open the scene NAME first, without the start-up (screenshots, tests)",
                      [&firstScene](const std::string& name) -> std::string {
                          if (name.empty()) return "needs a scene name";
                          firstScene = name;
                          return "";
                      });
        line.AddValue("--level", "L:D:N",
                      "open the game screen at language L (0-9), day D (0-6), level N (from 0), as the menu would",
                      [&level](const std::string& text) -> std::string {
                          level = ReadLevel(text);
                          return level ? "" : "needs three numbers L:D:N, such as 1:0:0";
                      });
        line.AddValue("--input", "FILE", "play the timed input of FILE (tests, screenshots; see the README)",
                      [&input](const std::string& file) -> std::string {
                          std::string error;
                          input = InputScript::ReadFile(file, &error);
                          return input ? "" : file + ": " + error;
                      });
        run.AddTo(line);
        line.AddValue("--save-log", "FILE", "append every save, before and once committed, to FILE as JSON lines (tests)",
                      [&saveLog](const std::string& file) -> std::string {
                          if (file.empty()) return "needs a file name";
                          saveLog = file;
                          return "";
                      });
    };
    game.beforeFrame = [&input](engine::SdlApp& app, long frame) {
        if (!input) return;
        input->Feed(*app.engine(), frame, app.window().viewport().h,
                    [](const std::string& what) { std::fprintf(stderr, "velmora-cup: --input %s\n", what.c_str()); });
    };
    game.afterFrame = [&input](engine::SdlApp& app, long frame) {
        if (!input) return;
        for (const std::string& path : input->ScreenshotsAfter(frame)) {
            std::string error;
            try {
                if (!app.SaveScreenshot(path, &error)) std::fprintf(stderr, "velmora-cup: %s\n", error.c_str());
            } catch (const engine::OutputFile::Refused& e) {
                std::fprintf(stderr, "velmora-cup: --input screenshot %s\n", e.what());
            }
        }
        // Without --frames the run ends with the file's last event.
        if (!app.options().frames && frame >= input->lastFrame()) app.engine()->Quit();
    };
    std::filesystem::path dataDirectory;
    game.setUp = [&services, &firstScene, &level, &run, &saveLog, &dataDirectory](engine::Engine& engine,
                                                                                   const engine::AppOptions& options) {
        engine::PrefsOptions prefs;
        prefs.dataDirectory = engine::DataDirectory::Resolve(options.dataDir);
        dataDirectory = prefs.dataDirectory;
        // The app-events file is kept beside the saves.
        services = engine::MakeDefaultServices(VELMORA_VERSION, prefs.dataDirectory);
        run.ApplyTo(services);
        // The secret of the encrypted store: beside the saves unless a setting names another file.
        if (const char* keyFile = std::getenv("VELMORA_KEY_FILE"); keyFile && *keyFile) prefs.keyFile = keyFile;
        prefs.secureKeyNames = SaveManager::SecureKeyNames;
        auto stores = engine::SqlitePreferenceStores::Open(prefs);
        if (saveLog)
            services.prefs = std::make_unique<SaveLog>(std::move(stores), *saveLog);
        else
            services.prefs = std::move(stores);
        // Developer mode shows the developer messages (the L and O listings among them).
        static engine::StderrLogSink developerLog;
        if (options.developer) services.devLog = &developerLog;
        engine.SetServices(&services);
        if (level) {
            if (firstScene) throw engine::BadOptionError("--level opens the game screen: give it or --scene, not both");
            SaveManager::Instance().CallMeMaybe();
            LocalizationManager::Instance().CallMeMaybe();
            if (auto problem = LevelStart::Prepare(level->lang, level->day, level->level))
                throw engine::BadOptionError("option --level: " + *problem);
            firstScene = "game";
        }
        if (firstScene) OpenSceneDirectly(engine, *firstScene);
    };
    // Beside the saves: the sizes the menu and the other scenes draw their sprites at.
    game.spriteSizesFile = [&dataDirectory](const engine::AppOptions&) {
        return dataDirectory.empty() ? dataDirectory : dataDirectory / "sprite-sizes.txt";
    };
    game.atExit = [&run](engine::Engine& engine) {
        if (!run.stateOut) return;
        // Refused again when the name has come to stand for a special file during the run.
        try {
            engine::OutputFile::Write(*run.stateOut, PlayerState(engine).dump(2) + "\n");
        } catch (const engine::OutputFile::Refused& e) {
            throw engine::BadOptionError(std::string("option --state-out ") + e.what());
        }
    };
    return engine::SdlApp::Main(argc, argv, game);
}
