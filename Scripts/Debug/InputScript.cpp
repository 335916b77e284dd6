/*
 * Parses a text of timed events into a map from frame number to events, then replays it into the
 * engine's input. Parse and ReadFile both go through Read, which takes lines from NextLine and
 * hands them to AddLine; one bad line discards the whole script. During a run, Feed belongs before
 * a frame's step and ScreenshotsAfter after it. Feed expects successive frames: it releases the
 * back key pressed on the frame before and remembers the finger's last point for lifts that name
 * no place.
 */
#include "Scripts/Debug/InputScript.h"

#include <fstream>
#include <istream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Utf8.h"
#include "engine/headless/ScenarioDriver.h"
#include "engine/headless/ScenarioError.h"

namespace {
constexpr int kFinger = 0;
constexpr std::size_t kLongestLine = 64 * 1024;

// After TooLong the rest of the line is still unread in the stream, so the caller has to stop
// instead of asking for another line.
enum class LineRead { Line, TooLong, End };

// The next line of `in` without its end. A line longer than kLongestLine is not read further, so
// that an endless file (a device) stops at its first line.
LineRead NextLine(std::istream& in, std::string& line) {
    using Traits = std::istream::traits_type;
    line.clear();
    // Bytes come straight from the stream buffer, which leaves the stream's own state flags unset;
    // the end is known only by the eof value.
    std::streambuf* bytes = in.rdbuf();
    Traits::int_type c = bytes->sbumpc();
    // End means that no byte was left at all. A last line without a newline still comes back as
    // Line, and a text ending in a newline gives no extra empty line.
    if (Traits::eq_int_type(c, Traits::eof())) return LineRead::End;
    for (; !Traits::eq_int_type(c, Traits::eof()) && c != '\n'; c = bytes->sbumpc()) {
        if (line.size() == kLongestLine) return LineRead::TooLong;
        line.push_back(Traits::to_char_type(c));
    }
    return LineRead::Line;
}

// About 190 days of frames: far past any run, and far enough from the top of a long that the
// frames after an event (a tap's lift, a swipe's steps) can be counted.
constexpr long kLastFrame = 1000000000;

// Accepts a word only if the whole of it is a number: "12x" makes stol stop after two characters,
// which the comparison with used catches. In that case out has already been written, so callers
// must not use it after false.
bool ReadNumber(const std::string& word, long& out) {
    if (word.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stol(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size();
}

bool ReadCoordinate(const std::string& word, float& out) {
    long v = 0;
    // Whole pixels only: "1.5" and "-3" are refused. Integers up to the limit of 100000 are exact
    // in a float.
    if (!ReadNumber(word, v) || v < 0 || v > 100000) return false;
    out = static_cast<float>(v);
    return true;
}

// NAME or NAME#K.
bool ReadName(const std::string& word, InputScript::Target& target) {
    // The last "#" divides name and index, so "a#b#2" is object 2 named "a#b". "a#b" is refused
    // because "b" is no number, and "#2" because the name is empty.
    const auto hash = word.rfind('#');
    if (hash == std::string::npos) {
        target.name = word;
        target.index = 0;
        return !word.empty();
    }
    long k = 0;
    if (hash == 0 || !ReadNumber(word.substr(hash + 1), k) || k < 0 || k > 100000) return false;
    target.name = word.substr(0, hash);
    target.index = static_cast<int>(k);
    return true;
}
}  // namespace

void InputScript::Add(long frame, Event event) {
    events_[frame].push_back(std::move(event));
    // Follows the latest event, including the lifts that taps and swipes add: a tap at frame 10
    // makes it 11. A script without events keeps -1.
    if (frame > lastFrame_) lastFrame_ = frame;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    return Read(in, error);
}

std::optional<InputScript> InputScript::ReadFile(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read \"" + engine::Utf8::Printable(file) + "\"";
        return std::nullopt;
    }
    return Read(in, error);
}

std::optional<InputScript> InputScript::Read(std::istream& in, std::string* error) {
    InputScript script;
    std::string line;
    // Blank lines and comments are counted too, so the number in a message is the one a text
    // editor shows.
    for (int number = 1;; ++number) {
        const LineRead read = NextLine(in, line);
        if (read == LineRead::End) break;
        std::string why = read == LineRead::TooLong
                              ? "longer than " + std::to_string(kLongestLine) + " bytes"
                              : script.AddLine(line, number);
        if (!why.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + engine::Utf8::Printable(why);
            return std::nullopt;
        }
    }
    return script;
}

// May have added events by the time it returns an error, for example the first steps of a swipe
// whose third name is bad. Read then drops the script, so a half-added line is never replayed.
std::string InputScript::AddLine(std::string line, int number) {
    // ReadFile opens the file in binary mode, so the carriage return of a CR LF line end can still
    // be here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') return "";
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return "";
    long frame = 0;
    if (!ReadNumber(words[0], frame) || frame < 0 || frame > kLastFrame)
        return "\"" + words[0] + "\" is not a frame number (0 to " + std::to_string(kLastFrame) + ")";
    if (words.size() < 2) return "a frame number needs an event after it";
    const std::string& what = words[1];
    Event event;
    event.line = number;
    // The word count tells the two forms of tap apart: four words mean coordinates and are handled
    // here, and the rest fall through to the named form below. The order of the branches therefore
    // matters.
    if (what == "down" || what == "move" || what == "up" || (what == "tap" && words.size() == 4)) {
        if (words.size() != 4 || !ReadCoordinate(words[2], event.target.point.x) || !ReadCoordinate(words[3], event.target.point.y))
            return "\"" + what + "\" needs two pixel coordinates X Y";
        if (what == "tap") {
            event.kind = Kind::Down;
            Add(frame, event);
            event.kind = Kind::Up;
            Add(frame + 1, event);
        } else {
            event.kind = what == "down" ? Kind::Down : what == "move" ? Kind::Move : Kind::Up;
            Add(frame, event);
        }
    } else if (what == "tap") {
        if (words.size() != 3 || !ReadName(words[2], event.target)) return "\"tap\" needs X Y, NAME or NAME#K";
        event.kind = Kind::Down;
        Add(frame, event);
        event.kind = Kind::Up;
        event.target = Target{};
        // The lift goes to where the finger was put down and looks up no name, so it still works
        // when the press has moved or hidden the object.
        event.target.wherePressed = true;
        Add(frame + 1, event);
    } else if (what == "swipe") {
        if (words.size() < 4) return "\"swipe\" needs two objects or more (NAME#K ...)";
        for (std::size_t i = 2; i < words.size(); ++i) {
            Event step = event;
            if (!ReadName(words[i], step.target)) return "\"" + words[i] + "\" is not NAME or NAME#K";
            step.kind = i == 2 ? Kind::Down : Kind::Move;
            // Each name takes one frame. A swipe over three objects at frame 10 presses at 10,
            // moves at 11 and 12, and lifts at 13 from the last point.
            Add(frame + static_cast<long>(i - 2), step);
            if (i + 1 == words.size()) {
                step.kind = Kind::Up;
                step.target = Target{};
                step.target.wherePressed = true;
                Add(frame + static_cast<long>(i - 1), step);
            }
        }
    } else if (what == "key") {
        if (words.size() != 3 || words[2] != "back") return "the only key is \"back\"";
        event.kind = Kind::Key;
        Add(frame, event);
    } else if (what == "screenshot") {
        if (words.size() != 3) return "\"screenshot\" needs one file path (without blanks)";
        event.kind = Kind::Screenshot;
        event.path = words[2];
        Add(frame, event);
    } else {
        return "unknown event \"" + what + "\"";
    }
    return "";
}

const std::vector<InputScript::Event>& InputScript::At(long frame) const {
    // At returns a reference, so frames without events need an empty list that outlives the call.
    static const std::vector<Event> none;
    auto it = events_.find(frame);
    return it == events_.end() ? none : it->second;
}

void InputScript::Feed(engine::Engine& engine, long frame, int height,
                       const std::function<void(const std::string&)>& report) const {
    engine::ScenarioDriver looks(engine, 0);
    engine::Input& input = engine.input();
    // A back key pressed on the frame before is let go first.
    for (const Event& e : At(frame - 1))
        if (e.kind == Kind::Key) input.KeyUp(engine::Key::Escape);
    for (const Event& e : At(frame)) {
        if (e.kind == Kind::Screenshot) continue;
        if (e.kind == Kind::Key) {
            input.KeyDown(engine::Key::Escape);
            continue;
        }
        // Script points count down from the top of the window, engine points up from the bottom:
        // in a window 720 pixels high, Y 100 becomes 620.
        engine::Vec2 point{e.target.point.x, static_cast<float>(height) - e.target.point.y};
        if (e.target.wherePressed) {
            point = finger_;
        } else if (!e.target.name.empty()) {
            try {
                point = looks.ScreenPointOf(looks.RequireNth(e.target.name, e.target.index));
            } catch (const engine::ScenarioError& why) {
                report("line " + std::to_string(e.line) + ": " + engine::Utf8::Printable(why.what()) + "; the event is skipped");
                continue;
            }
        }
        // Skipped events do not get here, so finger_ keeps the last point that was really sent. It
        // is mutable because Feed is otherwise a const replay of the script.
        finger_ = point;
        if (e.kind == Kind::Down) input.PointerDown(kFinger, point);
        if (e.kind == Kind::Move) input.PointerMove(kFinger, point);
        if (e.kind == Kind::Up) input.PointerUp(kFinger, point);
    }
}

std::vector<std::string> InputScript::ScreenshotsAfter(long frame) const {
    std::vector<std::string> paths;
    for (const Event& e : At(frame))
        if (e.kind == Kind::Screenshot) paths.push_back(e.path);
    return paths;
}
