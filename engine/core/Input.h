#pragma once
// Touches and keys as the scripts see them in one frame. Backends queue raw events;
// the frame loop turns them into per-frame touch phases and held keys.

#include <deque>
#include <set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin lower-left, +y up
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, C, E, L, O, Other };

class Input {
public:
    // --- raw events from the backend (any time between frames)
    void PointerDown(int fingerId, Vec2 position);
    void PointerMove(int fingerId, Vec2 position);
    void PointerUp(int fingerId, Vec2 position);
    void PointerCancel(int fingerId);
    // `repeat` marks a key-repeat event from the system; those are ignored.
    void KeyDown(Key key, bool repeat = false);
    void KeyUp(Key key);
    void SetKeyboardPresent(bool present) { keyboardPresent_ = present; }

    // Turns the queued events into this frame's state.
    void BeginFrame();

    // --- what scripts read
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool keyboardPresent() const { return keyboardPresent_; }
    // Escape (the device back button) reads as held on the first frame of each press only;
    // the other keys read as held for as long as they are down.
    bool GetKey(Key key) const;
    bool touchEnabled = true;
    bool simulateTouchWithMouse = true;

private:
    struct Event {
        enum class Kind { Down, Move, Up, Cancel } kind;
        int finger;
        Vec2 position;
    };
    struct Finger {
        int id;
        Vec2 position;
        TouchPhase phase;
        bool movedThisFrame;
    };
    std::deque<Event> events_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> keyEvents_;  // in arrival order: up-then-down differs from down-then-up
    std::set<Key> held_;
    std::set<Key> pressedThisFrame_;
    std::set<Key> pendingRelease_;
    bool keyboardPresent_ = true;
};

}  // namespace engine
