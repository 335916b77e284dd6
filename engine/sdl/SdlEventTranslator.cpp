/*
 * Feeds SDL's event queue into the engine's input, screen settings and pause state. PumpAll drains
 * the queue through Handle once per call, and Handle turns positions into screen coordinates
 * through the window before passing them on. Held pointers are remembered here, so that moves and
 * releases reach the engine only for a press it was told about. Window and app events change three
 * flags, and UpdatePause reports their combined result when it changes, cancelling held pointers
 * before a pause.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

// Syncing at once gives the engine the right size before the first event arrives.
SdlEventTranslator::SdlEventTranslator(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {
    SyncScreenSize();
}

// The desktop Escape key and the back key of a phone give the same result. Other is a marker for
// keys that Handle drops.
Key SdlEventTranslator::KeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_c:
            return Key::C;
        case SDLK_e:
            return Key::E;
        case SDLK_l:
            return Key::L;
        case SDLK_o:
            return Key::O;
        default:
            return Key::Other;
    }
}

void SdlEventTranslator::SyncScreenSize() {
    window_.UpdateLayout();
    const SDL_Rect& v = window_.viewport();
    // An empty viewport leaves the last good size in place, so the engine never gets a zero width
    // or height from here.
    if (v.w > 0 && v.h > 0) {
        engine_.settings().screenWidth = v.w;
        engine_.settings().screenHeight = v.h;
    }
}

// A touch keeps one number from press to release. A new one gets the lowest number not in use:
// with 1 and 3 held it becomes 2. Without allocate, an unknown touch gives -1, which callers skip.
int SdlEventTranslator::FingerFor(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int next = kMouseFinger + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == next; }))
        ++next;
    fingers_[id] = next;
    return next;
}

// Pointers are cancelled instead of released. Forgetting them also means that a later move or lift
// of the same touch finds no number and is ignored.
void SdlEventTranslator::ReleaseEverything() {
    Input& input = engine_.input();
    if (mouseDown_) input.PointerCancel(kMouseFinger);
    mouseDown_ = false;
    for (const auto& [id, finger] : fingers_) input.PointerCancel(finger);
    fingers_.clear();
}

// Reports changes only. Losing focus and then being minimised gives one pause, and the resume
// comes when the last of the reasons is gone.
void SdlEventTranslator::UpdatePause() {
    const bool now = paused();
    if (now == pausedReported_) return;
    pausedReported_ = now;
    // Held pointers end before the engine is told of the pause, as their releases may never arrive
    // while the window is away.
    if (now) ReleaseEverything();
    engine_.ApplicationPause(now);
}

void SdlEventTranslator::Handle(const SDL_Event& event) {
    Input& input = engine_.input();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes out of touches are skipped, because the touch itself
            // arrives as a finger event.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Without touch simulation the mouse plays no finger.
            if (mouseDown_ || !input.simulateTouchWithMouse) break;
            // Set only for an accepted press, so the moves and the release of a refused one are
            // dropped below.
            mouseDown_ = true;
            input.PointerDown(kMouseFinger, window_.WindowToScreen(static_cast<float>(event.button.x),
                                                                   static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.PointerMove(kMouseFinger, window_.WindowToScreen(static_cast<float>(event.motion.x),
                                                                   static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            input.PointerUp(kMouseFinger, window_.WindowToScreen(static_cast<float>(event.button.x),
                                                                 static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
            input.PointerDown(FingerFor(event.tfinger.fingerId, true),
                              window_.NormalizedToScreen(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // A touch cancelled by a pause has no number any more, so its remaining moves do
            // nothing.
            if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0)
                input.PointerMove(finger, window_.NormalizedToScreen(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0) {
                input.PointerUp(finger, window_.NormalizedToScreen(event.tfinger.x, event.tfinger.y));
                // Frees the number for the next touch.
                fingers_.erase(event.tfinger.fingerId);
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is passed along as a flag, so the input can tell a held key from a new
            // press.
            if (Key key = KeyFor(event.key.keysym.sym); key != Key::Other) input.KeyDown(key, event.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (Key key = KeyFor(event.key.keysym.sym); key != Key::Other) input.KeyUp(key);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for a single resize; syncing twice just writes the same
                // size again.
                case SDL_WINDOWEVENT_RESIZED:
                    SyncScreenSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    SyncScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                default:
                    break;
            }
            // Called after any window event, which costs nothing when the pause state has not
            // changed.
            UpdatePause();
            break;
        // Mobile systems report this separately from minimising, so it has its own flag and
        // neither can undo the other.
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause();
            break;
        default:
            break;
    }
}

void SdlEventTranslator::PumpAll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

}  // namespace engine
