#pragma once
// Runs an engine in the SDL window: starts SDL, opens the window (or the offscreen surface)
// and the font, then loops frames: events, engine step, drawing, present. `Main` is the
// whole program around it: options, messages, exit status.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/sdl/CommandLine.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

class Engine;
class SdlLibraries;
class SdlEventTranslator;
class SdlUiRenderer;
class FramePacer;
class PreparedSprites;
class SdlApp;

// What a game tells the runner about itself.
struct GameDescription {
    std::string program = "velmora-cup";
    std::string version;
    // The assets folder; the environment variable VELMORA_ASSETS_DIR overrides it.
    std::string assetsDir;
    // Loaded at start when setUp opened no scene; the run ends with status 2 when
    // assets/Scenes/<name>.json is missing.
    std::string firstScene;
    // Adds the game's own options to the engine's, before the command line is read; their
    // values are kept by the `Take` functions.
    std::function<void(CommandLine&)> addOptions;
    // Runs once the engine exists, before the first scene: services, preference stores
    // (`options.dataDir`), systems. An exception here ends the run with its message (a
    // BadOptionError with the usage and exit status 2).
    std::function<void(Engine&, const AppOptions&)> setUp;
    // Runs once the frames are over (frame limit, quit, window closed), while the engine still
    // exists. An exception here is said after `program: ` and the exit status becomes 1 (2 for
    // a BadOptionError: an option's file that cannot take the output).
    std::function<void(Engine&)> atExit;
    // Around each frame's step, with the frame's number from 0 (timed input, screenshots).
    std::function<void(SdlApp&, long frame)> beforeFrame;
    std::function<void(SdlApp&, long frame)> afterFrame;
    // Where the sizes each scene first draws its sprites at are kept between runs (see
    // PreparedSprites), asked once setUp has run; empty or unset: not kept.
    std::function<std::filesystem::path(const AppOptions&)> spriteSizesFile;
    WindowOptions window;
};

class SdlApp {
public:
    static constexpr const char* kAssetsEnvironmentVariable = "VELMORA_ASSETS_DIR";

    explicit SdlApp(AppOptions options, WindowOptions window = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Starts SDL, opens the window and finds the font. False with a one-line reason when
    // that cannot be done (no display, no font).
    bool Open(std::string* error);

    // Connects an engine: its screen size follows the picture, it receives the input and
    // the pause / resume of the window. Call once, after Open.
    void Attach(Engine& engine);
    // Keeps the sizes each scene first draws its sprites at in `file` and rasterises them
    // ahead while a transition to that scene runs. Call after Attach.
    void KeepSpriteSizes(const std::filesystem::path& file);
    PreparedSprites* preparedSprites() { return prepared_.get(); }

    // One frame: events, one engine step, drawing, presenting. False once the run is over
    // (window closed, the game quit, or the frame limit reached).
    bool RunFrame();
    // Frames until the run is over, then the screenshot if one was asked for. Returns the
    // exit status (0; 1 when the screenshot could not be written, 2 when its name is refused,
    // said after `program: `).
    int Run(const std::string& program = {});

    // Draws the engine's current state (without stepping it) and writes it as PNG. Throws
    // OutputFile::Refused when `path` is a folder, a device or another special file.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // Draws the engine's current state without presenting it.
    void DrawFrame();

    long framesRun() const { return frames_; }
    void SetFrameHooks(std::function<void(SdlApp&, long)> before, std::function<void(SdlApp&, long)> after) {
        beforeFrame_ = std::move(before);
        afterFrame_ = std::move(after);
    }
    Engine* engine() const { return engine_; }
    const AppOptions& options() const { return options_; }
    SdlWindow& window() { return *window_; }
    SdlUiRenderer& renderer() { return *renderer_; }
    SdlEventTranslator& events() { return *events_; }
    const std::string& fontFile() const { return fontFile_; }

    // The whole program: parses the options, prints help, version or a one-line error,
    // runs the game. Exit status 0, 1 (cannot run) or 2 (bad options, no first scene).
    static int Main(int argc, char** argv, const GameDescription& game);

private:
    Ticks NextDelta();

    AppOptions options_;
    WindowOptions windowOptions_;
    std::unique_ptr<SdlLibraries> libraries_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlUiRenderer> renderer_;
    std::unique_ptr<SdlEventTranslator> events_;
    std::unique_ptr<FramePacer> pacer_;
    std::unique_ptr<PreparedSprites> prepared_;
    std::string fontFile_;
    Engine* engine_ = nullptr;
    std::function<void(SdlApp&, long)> beforeFrame_;
    std::function<void(SdlApp&, long)> afterFrame_;
    long frames_ = 0;
};

}  // namespace engine
