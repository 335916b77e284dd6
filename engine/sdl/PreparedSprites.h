#pragma once
// The sizes each scene drew its sprites at in its first frames, kept in a small file between
// runs. While a transition to a scene runs, its sprites are rasterised ahead, a little each
// frame, so that its first frame draws from the cache. A missing, stale or damaged file only
// costs the rasterising it would have saved.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class SpriteCache;

class PreparedSprites {
public:
    // Frames of a newly shown scene whose drawn sprites are noted.
    static constexpr int kNotedFrames = 30;
    // Time given to rasterising ahead in one frame (at least one sprite is done).
    static constexpr double kSecondsPerFrame = 0.006;
    // Sprites kept for one scene, and scenes kept.
    static constexpr std::size_t kMaxPerScene = 256;
    static constexpr std::size_t kMaxScenes = 16;

    // Reads `file` (sprite files relative to `assetsRoot`); a missing or unreadable file is
    // an empty list.
    PreparedSprites(std::filesystem::path file, std::filesystem::path assetsRoot);

    // After each drawn frame: notes what the active scene drew in its first frames, writing
    // the file when that changed, and rasterises ahead for the scene the engine expects.
    void AfterFrame(const Engine& engine, SpriteCache& sprites);

    // File (relative to the assets) and width of each sprite kept for `scene`, with the frame
    // of the scene that first drew it (from 0); rasterised ahead in that order.
    using Key = std::pair<std::string, int>;
    const std::map<Key, int>* Of(const std::string& scene) const;
    std::size_t preparedCount() const { return prepared_; }

private:
    void Read();
    void Write() const;
    // Keeps what the scene being noted drew, writing the file when that changed.
    void Keep();

    std::filesystem::path file_;
    std::filesystem::path assetsRoot_;
    std::map<std::string, std::map<Key, int>> scenes_;
    // The scene being noted, how many of its frames have been, and what they drew.
    std::string noting_;
    int notedFrames_ = 0;
    std::map<Key, int> noted_;
    bool seenScene_ = false;
    // The scene being prepared, its sprites and how far.
    std::string preparing_;
    std::vector<Key> queue_;
    std::size_t position_ = 0;
    std::size_t prepared_ = 0;
    mutable bool reportedWrite_ = false;
};

}  // namespace engine
