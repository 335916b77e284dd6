/*
 * Remembers which sprite files and widths a scene draws first, and rasterises them before that
 * scene is shown again. The constructor loads the stored lists into scenes_. AfterFrame then does
 * two jobs per frame: it notes the active scene's sprites, which Keep stores and writes out, and
 * it works through a queue built from the expected scene's list. The queue and its position last
 * from frame to frame, so the work is spread over the transition.
 */
#include "engine/sdl/PreparedSprites.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/services/OutputFile.h"

namespace engine {

namespace {

// Read takes nothing from a file whose first line differs, so a change of the line format needs a
// new text here.
constexpr const char* kHeader = "velmora sprite sizes 2";
constexpr std::size_t kMaxFileBytes = 1 << 20;

// A scene name or a relative file name as the file can hold it: one field of one line.
bool PlainField(const std::string& s) {
    if (s.empty() || s.size() > 512) return false;
    // Keeps out tabs and line breaks, which would split a field. Without the cast, UTF-8 bytes
    // would be negative where char is signed, and be refused.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Inside the assets folder: relative, without any step up.
bool SafeRelative(const std::string& s) {
    // PlainField goes first because front() needs a non-empty string. Two dots are refused
    // anywhere, even in "a..b.png".
    return PlainField(s) && s.front() != '/' && s.find("..") == std::string::npos;
}

}  // namespace

PreparedSprites::PreparedSprites(std::filesystem::path file, std::filesystem::path assetsRoot)
    : file_(std::move(file)), assetsRoot_(std::move(assetsRoot)) {
    Read();
}

const std::map<PreparedSprites::Key, int>* PreparedSprites::Of(const std::string& scene) const {
    auto it = scenes_.find(scene);
    return it == scenes_.end() ? nullptr : &it->second;
}

void PreparedSprites::Read() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxFileBytes) return;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return;
    // At most five digits, so std::stoi below cannot overflow or throw.
    auto number = [](const std::string& s) {
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    while (std::getline(in, line)) {
        // scene, file, width and frame, split by tabs
        std::vector<std::string> fields;
        // Stops at a fifth field, which is enough to know that the line has too many.
        for (std::size_t from = 0;;) {
            const auto tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos || fields.size() > 4) break;
            from = tab + 1;
        }
        // A bad line is skipped by itself; the lines after it still count.
        if (fields.size() != 4 || !PlainField(fields[0]) || !SafeRelative(fields[1]) || !number(fields[2]) ||
            !number(fields[3]))
            continue;
        auto it = scenes_.find(fields[0]);
        if (it == scenes_.end()) {
            if (scenes_.size() >= kMaxScenes) continue;
            it = scenes_.emplace(fields[0], std::map<Key, int>{}).first;
        }
        // Of two lines with the same file and width, the first one stands.
        if (it->second.size() < kMaxPerScene) it->second.emplace(Key{fields[1], std::stoi(fields[2])}, std::stoi(fields[3]));
    }
}

void PreparedSprites::Write() const {
    std::ostringstream text;
    text << kHeader << "\n";
    for (const auto& [scene, keys] : scenes_)
        for (const auto& [key, frame] : keys)
            text << scene << '\t' << key.first << '\t' << key.second << '\t' << frame << '\n';
    // Written beside and renamed over, so that a run stopped halfway leaves the old list; like
    // the saves beside it, readable by the player only.
    try {
        OutputFile::Write(file_, text.str(), 0600);
    } catch (const std::exception& e) {
        // Warned about once per object, as every later change tries to write again.
        if (!reportedWrite_) Log::Warning(e.what());
        reportedWrite_ = true;
    }
}

void PreparedSprites::Keep() {
    if (noting_.empty() || !PlainField(noting_)) return;
    auto it = scenes_.find(noting_);
    // Only other sprites or sizes make a change: the frames may differ by timing.
    auto sameKeys = [](const std::map<Key, int>& a, const std::map<Key, int>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](const auto& x, const auto& y) { return x.first == y.first; });
    };
    // A scene not yet listed needs a free place and at least one sprite; a listed one is replaced
    // when its keys differ.
    const bool changed =
        it == scenes_.end() ? scenes_.size() < kMaxScenes && !noted_.empty() : !sameKeys(it->second, noted_);
    if (!changed) return;
    // Makes AfterFrame build the queue again from the new list when this very scene is being
    // prepared.
    if (preparing_ == noting_) preparing_.clear();
    scenes_[noting_] = noted_;
    Write();
}

void PreparedSprites::AfterFrame(const Engine& engine, SpriteCache& sprites) {
    const std::string& active = engine.activeSceneName();
    if (!seenScene_ || active != noting_) {
        // A scene shown for fewer frames than are noted keeps what it drew.
        if (notedFrames_ > 0 && notedFrames_ < kNotedFrames) Keep();
        seenScene_ = true;
        noting_ = active;
        notedFrames_ = 0;
        noted_.clear();
    }
    if (!noting_.empty() && PlainField(noting_) && notedFrames_ < kNotedFrames) {
        // Ends in a slash, so that a root "assets" does not match a file in "assets2".
        const std::string prefix = (assetsRoot_ / "").string();
        // A sprite drawn in frames 0 and 7 keeps 0, because emplace leaves an existing key alone.
        for (const auto& [file, width] : sprites.KeysDrawnLastFrame()) {
            if (file.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string relative = file.substr(prefix.size());
            // Only a name that leads back to the same file is kept.
            if (SafeRelative(relative) && (assetsRoot_ / relative).string() == file && noted_.size() < kMaxPerScene)
                noted_.emplace(Key{relative, width}, notedFrames_);
        }
        // Reached once per showing: frames 0 to 29 are noted, then the count stays at 30 and
        // noting stops.
        if (++notedFrames_ == kNotedFrames) Keep();
    }

    const std::string& expected = engine.expectedScene();
    if (expected.empty() || expected == active) {
        preparing_.clear();
        queue_.clear();
        return;
    }
    // Runs once per expected scene. One without a list leaves the queue empty and is not looked up
    // again each frame.
    if (expected != preparing_) {
        preparing_ = expected;
        queue_.clear();
        position_ = 0;
        if (const auto* keys = Of(expected)) {
            // What the scene's first frame draws comes first.
            std::vector<std::pair<int, Key>> order;
            // The frame comes first in the pair, so sorting goes by frame, then by file and width.
            for (const auto& [key, frame] : *keys) order.emplace_back(frame, key);
            std::sort(order.begin(), order.end());
            for (auto& [frame, key] : order) queue_.push_back(std::move(key));
        }
    }
    const auto start = std::chrono::steady_clock::now();
    while (position_ < queue_.size()) {
        // The position moves on before the work, so a missing or failing sprite is not tried
        // again.
        const auto& [relative, width] = queue_[position_++];
        const std::filesystem::path file = assetsRoot_ / relative;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (!sprites.Prepare(file.string(), width)) continue;
        ++prepared_;
        // The clock is read only after a sprite is done, so a frame can overrun by one: at 4 ms
        // each, two are made, ending at 8 ms.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kSecondsPerFrame) break;
    }
}

}  // namespace engine
