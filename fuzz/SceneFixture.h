#pragma once
// An assets folder that holds the game's sprites, materials and templates and one scene or
// template of any bytes, on the headless backend with the game's scripts and in-memory saves.

#include <filesystem>
#include <memory>

#include "engine/headless/HeadlessPlatform.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "fuzz/FuzzSupport.h"

#ifndef VELMORA_ASSETS_DIR
#error "the fuzzers need the game's assets folder"
#endif

namespace fuzz {

// The game's own assets, linked in, with a Scenes and a Templates folder of the fuzzer's.
inline const std::filesystem::path& AssetsRoot() {
    static const std::filesystem::path root = [] {
        const auto dir = Scratch() / "assets";
        std::filesystem::create_directories(dir / "Scenes");
        std::filesystem::create_directories(dir / "Templates");
        const std::filesystem::path game(VELMORA_ASSETS_DIR);
        for (const char* folder : {"Sprites", "Materials"})
            std::filesystem::create_directory_symlink(game / folder, dir / folder);
        for (const auto& entry : std::filesystem::directory_iterator(game / "Templates"))
            std::filesystem::create_symlink(entry.path(), dir / "Templates" / entry.path().filename());
        std::filesystem::create_directories(Scratch() / "scene-data");
        return dir;
    }();
    return root;
}

inline std::unique_ptr<engine::HeadlessPlatform> MakePlatform() {
    engine::HeadlessOptions options;
    options.assetsRoot = AssetsRoot().string();
    options.strict = false;  // a throwing callback is logged, as in the game
    options.dataDirectory = Scratch() / "scene-data";
    options.openPrefs = [](const std::filesystem::path&) -> std::unique_ptr<engine::PreferenceStores> {
        engine::PrefsOptions prefs;
        prefs.memoryOnly = true;
        return engine::SqlitePreferenceStores::Open(prefs);
    };
    return std::make_unique<engine::HeadlessPlatform>(options);
}

inline void StepFrames(engine::HeadlessPlatform& platform, int frames) {
    for (int i = 0; i < frames; ++i) platform.engine().Step(engine::HeadlessPlatform::kFrameTicks);
}

}  // namespace fuzz
