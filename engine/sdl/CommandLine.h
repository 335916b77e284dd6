#pragma once
// The game's command-line options.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;  // where the saves live
    bool offscreen = false;              // no window, fixed 1/60 s steps
    std::optional<long> frames;          // stop after this many frames
    std::optional<std::string> screenshot;  // the last frame as PNG
    std::optional<std::string> fontFile;    // instead of DejaVu Sans
};

class CommandLine {
public:
    struct Result {
        AppOptions options;
        std::string error;  // empty when the options are good
        bool ok() const { return error.empty(); }
    };

    // `args` without the program name. Accepts "--opt VALUE" and "--opt=VALUE".
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);
    static std::string Usage(const std::string& program);
};

}  // namespace engine
