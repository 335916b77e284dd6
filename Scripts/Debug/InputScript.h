#pragma once
// Timed input for the game binary (--input FILE): one event a line, frames counted from the
// run's first frame, points in pixels of the window (origin at its top-left corner):
//   FRAME down X Y | FRAME move X Y | FRAME up X Y | FRAME tap X Y
//   FRAME tap NAME | FRAME tap NAME#K | FRAME swipe NAME#K NAME#K ...
//   FRAME key back | FRAME screenshot PATH
// A "#" at the start of a line makes it a comment. NAME#K is the K-th active object of that
// name in hierarchy order, from 0; a name is looked up when its event is due.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

class InputScript {
public:
    struct Target {
        std::string name;  // empty: the point is given
        int index = 0;
        engine::Vec2 point{};
        bool wherePressed = false;  // the finger's last point (the lift of a tap or swipe)
    };
    enum class Kind { Down, Move, Up, Key, Screenshot };
    struct Event {
        Kind kind = Kind::Down;
        Target target;
        std::string path;  // screenshots
        int line = 0;
    };

    // Reads line by line and stops at the first bad line: then returns nothing and sets `error`
    // to "line N: what is wrong", with control characters and malformed bytes escaped. A line of
    // more than 64 KiB is a bad line.
    static std::optional<InputScript> Parse(const std::string& text, std::string* error);
    static std::optional<InputScript> ReadFile(const std::string& file, std::string* error);

    // The events due at a frame, in the order of the file.
    const std::vector<Event>& At(long frame) const;
    long lastFrame() const { return lastFrame_; }

    // Puts the pointer and key events of `frame` into the engine's input (before the frame's
    // step); a name that is not shown is reported through `report` and skipped. `height` is
    // the window's height in pixels.
    void Feed(engine::Engine& engine, long frame, int height, const std::function<void(const std::string&)>& report) const;
    // The screenshots due after `frame`'s step.
    std::vector<std::string> ScreenshotsAfter(long frame) const;

private:
    static std::optional<InputScript> Read(std::istream& in, std::string* error);
    // Takes one line of the file; returns "" or what is wrong with it.
    std::string AddLine(std::string line, int number);
    void Add(long frame, Event event);
    std::map<long, std::vector<Event>> events_;
    mutable engine::Vec2 finger_{};
    long lastFrame_ = -1;
};
