#pragma once
// The game binary's command line, on CLI11: the engine's options, plus any a game adds.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

struct AppOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;  // where the saves live
    bool offscreen = false;              // no window, fixed 1/60 s steps
    std::optional<long> frames;          // stop after this many frames
    std::optional<std::string> screenshot;  // the last frame as PNG
    std::optional<std::string> fontFile;    // instead of DejaVu Sans
    bool developer = false;                 // the developer keys act
    std::optional<std::string> stopInScene;  // stop after the first frame drawn in this scene
};

// An option value found wrong once the game has started looking at it (a scene that is not in
// the assets); the runner reports it like a bad option, with exit status 2.
class BadOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    // Keeps an option's value; returns "" when taken, else why not ("needs a folder").
    using Take = std::function<std::string(const std::string& value)>;

    struct Result {
        AppOptions options;
        std::string error;  // empty when the options are good
        bool ok() const { return error.empty(); }
    };

    // Knows the engine's options (--help, --version, --data-dir, ...) from the start.
    explicit CommandLine(std::string program = "velmora-cup");
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // `names` as "--name" or "-n,--name"; options are listed in the help in the order added.
    void AddFlag(const std::string& names, const std::string& description, bool& flag);
    void AddValue(const std::string& names, const std::string& valueName, const std::string& description,
                  Take take);

    // Once, after the options are added. `args` without the program name; accepts
    // "--opt VALUE" and "--opt=VALUE"; a later "--opt" overrides an earlier one.
    Result Read(const std::vector<std::string>& args);
    Result Read(int argc, char** argv);
    std::string Help() const;

    // The engine's options alone.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);
    static std::string Usage(const std::string& program);

private:
    std::string program_;
    std::unique_ptr<CLI::App> app_;
    AppOptions options_;
    std::string error_;
};

}  // namespace engine
