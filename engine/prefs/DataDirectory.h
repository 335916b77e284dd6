#pragma once
// Where the game keeps its saved state: the --data-dir option, else VELMORA_DATA_DIR,
// else $XDG_DATA_HOME/velmora-cup, else ~/.local/share/velmora-cup.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataDirectory {
public:
    static constexpr std::string_view kAppFolder = "velmora-cup";
    static constexpr std::string_view kEnvironmentVariable = "VELMORA_DATA_DIR";

    // Everything the choice depends on; an empty value counts as unset.
    struct Sources {
        std::optional<std::string> option;          // --data-dir
        std::optional<std::string> velmoraDataDir;  // $VELMORA_DATA_DIR
        std::optional<std::string> xdgDataHome;     // $XDG_DATA_HOME (ignored unless absolute)
        std::optional<std::string> home;            // $HOME, else the user database

        static Sources FromEnvironment(std::optional<std::string> dataDirOption);
    };

    // An empty path when no directory can be found (no home at all).
    static std::filesystem::path Resolve(const Sources& sources);
    // Reads the environment.
    static std::filesystem::path Resolve(std::optional<std::string> dataDirOption);
};

}  // namespace engine
