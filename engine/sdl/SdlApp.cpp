/*
 * Takes a game from its command line to its exit status, with SDL, a window and a renderer around
 * one engine. Main reads the options, calls Open, then Attach, and hands over to Run, which
 * repeats RunFrame until that returns false. In a frame, pumped events reach the engine first,
 * then the engine steps by the time NextDelta gives, then the result is drawn and presented. Open
 * must succeed before Attach, since the event translator made there keeps a reference to the
 * window. Libraries, window and renderer are built in that order and released in reverse.
 */
#include "engine/sdl/SdlApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/PreparedSprites.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlError.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/services/OutputFile.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {
// Offscreen runs step exactly 1/60 s per frame, so what they draw is the same every run.
constexpr Ticks kOffscreenStep = kTicksPerSecond / 60;
}  // namespace

SdlApp::SdlApp(AppOptions options, WindowOptions window) : options_(std::move(options)), windowOptions_(std::move(window)) {
    // Either side can ask for an offscreen run: the game's window settings or the command line.
    windowOptions_.offscreen = windowOptions_.offscreen || options_.offscreen;
}

SdlApp::~SdlApp() {
    // Textures and fonts go before the renderer, the renderer before SDL itself.
    prepared_.reset();
    // The translator refers to the window, so it goes first.
    events_.reset();
    renderer_.reset();
    window_.reset();
    libraries_.reset();
}

// Tries the font, then SDL, then the window and renderer. A failure after SDL has started releases
// what was built, so a false return leaves no half-open window.
bool SdlApp::Open(std::string* error) {
    std::string fontError;
    // Looked up before SDL starts, so a missing font returns with nothing to undo.
    auto font = FontLocator::Resolve(options_.fontFile.value_or(""), &fontError);
    if (!font) {
        if (error) *error = fontError;
        return false;
    }
    fontFile_ = *font;
    try {
        if (windowOptions_.offscreen) {
            // The dummy driver draws into memory without loading any GL stack.
            try {
                libraries_ = std::make_unique<SdlLibraries>("dummy");
            } catch (const SdlError&) {
                // When this second driver fails as well, its SdlError goes to the outer catch and
                // becomes the message.
                libraries_ = std::make_unique<SdlLibraries>("offscreen");
            }
        } else {
            std::string why;
            try {
                // Without a Wayland display, probing for one only prints noise.
                const char* wayland = std::getenv("WAYLAND_DISPLAY");
                const char* asked = std::getenv("SDL_VIDEODRIVER");
                // A variable set to an empty string counts as unset. With both unset the list
                // "x11,KMSDRM" is tried; with WAYLAND_DISPLAY=wayland-0 the empty name leaves the
                // choice to SDL.
                const bool noWayland = !(wayland && *wayland) && !(asked && *asked);
                libraries_ = std::make_unique<SdlLibraries>(noWayland ? "x11,KMSDRM" : "");
                // With no display SDL falls back to drawing into memory; a window nobody sees
                // is only wanted when asked for.
                const std::string driver = libraries_->videoDriver();
                // An in-memory driver is kept only if SDL_VIDEODRIVER names exactly that one:
                // asking for "dummy" and getting "dummy" passes, getting it unasked counts as
                // having no display.
                if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
                    libraries_.reset();
                    why = "no video device";
                }
            } catch (const SdlError& e) {
                why = e.what();
            }
            if (!libraries_) {
                if (error)
                    *error = "no display to open the window on (" + why +
                             "); run it on a desktop, or add --offscreen to run without a window";
                return false;
            }
        }
        window_ = std::make_unique<SdlWindow>(windowOptions_);
        renderer_ = std::make_unique<SdlUiRenderer>(window_->renderer(), fontFile_);
    } catch (const SdlError& e) {
        // Same order as in the destructor: the renderer uses the window's SDL renderer, and both
        // need SDL running.
        renderer_.reset();
        window_.reset();
        libraries_.reset();
        if (error) *error = e.what();
        return false;
    }
    pacer_ = std::make_unique<FramePacer>();
    return true;
}

void SdlApp::Attach(Engine& engine) {
    engine_ = &engine;
    events_ = std::make_unique<SdlEventTranslator>(engine, *window_);
    engine.input().SetKeyboardPresent(true);
}

void SdlApp::KeepSpriteSizes(const std::filesystem::path& file) {
    if (!engine_) return;
    prepared_ = std::make_unique<PreparedSprites>(file, engine_->resources().root());
}

// Offscreen frames neither wait nor measure, so they run as fast as they can be drawn. In a window
// the pacer is called on frame 0 too, but its measurement is replaced by one nominal frame, for
// example a sixtieth of a second at a target of 60. The lower bound of 1 keeps that division valid
// for a target of 0.
Ticks SdlApp::NextDelta() {
    if (windowOptions_.offscreen) return kOffscreenStep;
    const int target = engine_->targetFrameRate();
    // Presenting waits for the display only while something is presented (not minimised).
    const bool vsyncHolds = !events_->minimized() &&
                            FramePacer::VsyncHoldsRate(window_->vsync(), window_->refreshRate(), target);
    const Ticks measured = pacer_->WaitForNextFrame(target, vsyncHolds);
    // The first frame has nothing to measure against.
    if (frames_ == 0) return kTicksPerSecond / std::max(1, engine_->targetFrameRate());
    return measured;
}

void SdlApp::DrawFrame() {
    if (!engine_ || !renderer_) return;
    renderer_->Draw(*engine_, window_->viewport());
}

// Events are pumped before the step, so input takes effect in the same frame. A quit found here
// ends the run before the hook, the step and the frame count.
bool SdlApp::RunFrame() {
    if (!engine_) return false;
    events_->PumpAll();
    if (events_->quitRequested() || engine_->quitRequested()) return false;
    if (beforeFrame_) beforeFrame_(*this, frames_);
    engine_->Step(NextDelta());
    ++frames_;
    // Nothing is seen while minimised; the pacer still holds the rhythm.
    if (!events_->minimized()) {
        DrawFrame();
        SDL_RenderPresent(window_->renderer());
        // Runs after the drawing, when the renderer's sprite cache has served this frame.
        if (prepared_) prepared_->AfterFrame(*engine_, renderer_->sprites());
    }
    // The counter has already moved on, so one is taken off to give both hooks the same number: 0
    // and 0 for the first frame.
    if (afterFrame_) afterFrame_(*this, frames_ - 1);
    // Tested after the frame is complete: a limit of 3 runs frames 0, 1 and 2, and the third call
    // returns false. A limit of 0 still runs one frame.
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.stopInScene && !events_->minimized() && engine_->activeSceneName() == *options_.stopInScene)
        return false;
    return !(events_->quitRequested() || engine_->quitRequested());
}

int SdlApp::Run(const std::string& program) {
    while (RunFrame()) {
    }
    // Reached after the last frame, whatever ended the run; without a requested screenshot the
    // status is 0.
    if (!options_.screenshot) return 0;
    const std::string said = program.empty() ? "" : program + ": ";
    std::string error;
    try {
        // Refused again when the name has come to stand for a special file during the run.
        if (SaveScreenshot(*options_.screenshot, &error)) return 0;
    } catch (const OutputFile::Refused& e) {
        std::fprintf(stderr, "%soption --screenshot %s\n", said.c_str(), e.what());
        return 2;
    }
    std::fprintf(stderr, "%s%s\n", said.c_str(), error.c_str());
    return 1;
}

bool SdlApp::SaveScreenshot(const std::string& path, std::string* error) {
    if (!engine_ || !window_) {
        if (error) *error = "nothing to capture";
        return false;
    }
    // Presenting leaves the back buffer's contents undefined, so the picture is drawn again before
    // its pixels are read.
    DrawFrame();
    return Screenshot::SavePng(window_->renderer(), window_->viewport(), path, error);
}

int SdlApp::Main(int argc, char** argv, const GameDescription& game) {
    const char* program = game.program.c_str();
    CommandLine commandLine(game.program);
    // The game's options must be known before Read, or they could not be recognised on the command
    // line.
    if (game.addOptions) game.addOptions(commandLine);
    const CommandLine::Result parsed = commandLine.Read(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), commandLine.Help().c_str());
        return 2;
    }
    const AppOptions& options = parsed.options;
    // Help and version are answered before the assets folder is checked and SDL starts, so they
    // work without either.
    if (options.help) {
        std::fputs(commandLine.Help().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", program, game.version.c_str());
        return 0;
    }

    std::string assets = game.assetsDir;
    if (const char* fromEnvironment = std::getenv(kAssetsEnvironmentVariable); fromEnvironment && *fromEnvironment)
        assets = fromEnvironment;
    // Passing an error code keeps the filesystem checks from throwing; an unreadable path simply
    // counts as not being there.
    std::error_code ec;
    if (assets.empty() || !std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "%s: the assets folder \"%s\" does not exist (set %s to the game's assets folder)\n",
                     program, assets.c_str(), kAssetsEnvironmentVariable);
        return 1;
    }

    // Declared before the engine, so on every return the engine is destroyed first, while the
    // window and SDL still exist.
    SdlApp app(options, game.window);
    std::string error;
    if (!app.Open(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    EngineSettings settings;
    // The engine starts with the size of the opened picture, so its settings are right before
    // setUp and the first scene run.
    settings.screenWidth = app.window().viewport().w;
    settings.screenHeight = app.window().viewport().h;
    settings.developer = options.developer;
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(assets, settings);
        InstallUiModule(*engine);
        app.Attach(*engine);
        app.SetFrameHooks(game.beforeFrame, game.afterFrame);
        if (game.setUp) game.setUp(*engine, options);
        if (game.spriteSizesFile)
            if (const std::filesystem::path file = game.spriteSizesFile(options); !file.empty()) app.KeepSpriteSizes(file);
        // A scene opened by setUp takes precedence over firstScene.
        if (engine->activeSceneName().empty() && !game.firstScene.empty()) {
            const std::filesystem::path first = std::filesystem::path(assets) / "Scenes" / (game.firstScene + ".json");
            // Without it there is nothing to show: a black window that never changes.
            if (!std::filesystem::is_regular_file(first, ec)) {
                std::fprintf(stderr, "%s: the first scene \"%s\" is missing: no file %s\n", program,
                             game.firstScene.c_str(), first.c_str());
                return 2;
            }
            engine->LoadSceneNow(game.firstScene);
        }
    } catch (const BadOptionError& e) {
        std::fprintf(stderr, "%s: %s\n%s", program, e.what(), commandLine.Help().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: cannot start the game: %s\n", program, e.what());
        return 1;
    }
    int status = app.Run(game.program);
    // Runs even when Run reported a failure. An exception replaces that status, so a 1 from a
    // failed screenshot can become 2; without one the status stays.
    if (game.atExit) {
        try {
            game.atExit(*engine);
        } catch (const BadOptionError& e) {
            std::fprintf(stderr, "%s: %s\n", program, e.what());
            status = 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", program, e.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace engine
