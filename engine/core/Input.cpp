#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::PointerDown(int fingerId, Vec2 position) { events_.push_back({Event::Kind::Down, fingerId, position}); }
void Input::PointerMove(int fingerId, Vec2 position) { events_.push_back({Event::Kind::Move, fingerId, position}); }
void Input::PointerUp(int fingerId, Vec2 position) { events_.push_back({Event::Kind::Up, fingerId, position}); }
void Input::PointerCancel(int fingerId) { events_.push_back({Event::Kind::Cancel, fingerId, {}}); }

void Input::KeyDown(Key key, bool repeat) {
    if (repeat) return;
    keyEvents_.push_back({key, true});
}

void Input::KeyUp(Key key) { keyEvents_.push_back({key, false}); }

void Input::BeginFrame() {
    // Fingers that ended or were canceled last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (auto& f : fingers_) {
        f.phase = TouchPhase::Stationary;
        f.movedThisFrame = false;
    }

    // A finger reports one phase per frame: a press and a release in the same frame
    // read as began now and ended on the next frame.
    std::set<int> changed;
    while (!events_.empty()) {
        const Event e = events_.front();
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
        if (e.kind == Event::Kind::Down) {
            if (it != fingers_.end()) break;  // still held from an earlier press: next frame
            if (changed.count(e.finger)) break;
            fingers_.push_back({e.finger, e.position, TouchPhase::Began, false});
            changed.insert(e.finger);
        } else if (it == fingers_.end()) {
            // Motion or release of a finger we never saw go down.
        } else if (e.kind == Event::Kind::Move) {
            if (it->phase == TouchPhase::Began) {
                it->position = e.position;  // a began frame keeps its phase
            } else {
                if (it->position.x != e.position.x || it->position.y != e.position.y) it->phase = TouchPhase::Moved;
                it->position = e.position;
            }
        } else {
            if (it->phase == TouchPhase::Began && changed.count(e.finger)) break;
            it->phase = e.kind == Event::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.kind == Event::Kind::Up) it->position = e.position;
            changed.insert(e.finger);
        }
        events_.pop_front();
    }

    touches_.clear();
    if (touchEnabled)
        for (const auto& f : fingers_) touches_.push_back({f.id, f.position, f.phase});

    pressedThisFrame_.clear();
    for (Key k : pendingRelease_) held_.erase(k);
    pendingRelease_.clear();
    std::set<Key> wentDown;
    for (const KeyEvent& e : keyEvents_) {
        if (e.down) {
            pendingRelease_.erase(e.key);
            if (held_.insert(e.key).second) {
                pressedThisFrame_.insert(e.key);
                wentDown.insert(e.key);
            }
        } else if (wentDown.count(e.key)) {
            // A key pressed and released between two frames still reads as held for one frame.
            pendingRelease_.insert(e.key);
        } else {
            held_.erase(e.key);
        }
    }
    keyEvents_.clear();
}

bool Input::GetKey(Key key) const {
    if (key == Key::Escape) return pressedThisFrame_.count(key) > 0;
    return held_.count(key) > 0;
}

}  // namespace engine
