#pragma once
// The SQLite preference stores for the headless backend. Header only, so that the engine
// library keeps no link to engine_prefs: include it where engine_prefs is linked (game tests).

#include "engine/headless/HeadlessPlatform.h"
#include "engine/prefs/SqlitePreferenceStores.h"

namespace engine {

inline HeadlessOptions::PrefsOpener SqlitePrefsOpener() {
    return [](const std::filesystem::path& folder) -> std::unique_ptr<PreferenceStores> {
        PrefsOptions options;
        options.dataDirectory = folder;
        return SqlitePreferenceStores::Open(options);
    };
}

// Headless options with the saved preferences on SQLite in the platform's data folder.
inline HeadlessOptions HeadlessOptionsWithPrefs(std::string assetsRoot) {
    HeadlessOptions options;
    options.assetsRoot = std::move(assetsRoot);
    options.openPrefs = SqlitePrefsOpener();
    return options;
}

}  // namespace engine
