#pragma once
// Turns SDL events into what the engine understands: the mouse as one finger, real touches,
// the back key and the developer keys, window size changes, and pause / resume when the
// window is minimised or loses focus.

#include <map>

#include <SDL2/SDL.h>

#include "engine/core/Input.h"

namespace engine {

class Engine;
class SdlWindow;

class SdlEventTranslator {
public:
    // The mouse is finger 0; touch fingers take the lowest free id from 1.
    static constexpr int kMouseFinger = 0;

    SdlEventTranslator(Engine& engine, SdlWindow& window);

    void Handle(const SDL_Event& event);
    // Reads every pending SDL event.
    void PumpAll();

    bool quitRequested() const { return quit_; }
    // Minimised, in the background, or without focus.
    bool paused() const { return minimized_ || background_ || !focused_; }
    bool minimized() const { return minimized_ || background_; }
    // Copies the letterboxed picture's pixel size into the engine's screen settings.
    void SyncScreenSize();

    static Key KeyFor(SDL_Keycode key);

private:
    void UpdatePause();
    void ReleaseEverything();
    int FingerFor(SDL_FingerID id, bool allocate);

    Engine& engine_;
    SdlWindow& window_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool minimized_ = false;
    bool background_ = false;
    bool focused_ = true;
    bool pausedReported_ = false;
    bool quit_ = false;
};

}  // namespace engine
