/*
 * Gives headless tests a throwaway asset tree and a script that logs the input it meets.
 * ScratchAssets creates a temporary folder with a Scenes subfolder, writes the JSON a test passes
 * and deletes the folder on destruction, so it must outlive whatever loads from root(). InputProbe
 * appends one SeenFrame per Update and the current frame count per Pressed or Released call, for
 * the test to compare afterwards.
 */
#pragma once
// A scratch assets folder with scenes written by the test, and a script that records what
// input it sees on each frame.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/TempDesktopFiles.h"

namespace engine::testing {

class ScratchAssets {
public:
    ScratchAssets() : root_(TempDesktopFiles::MakeTempFolder("velmora-assets-")) {
        std::filesystem::create_directories(root_ / "Scenes");
    }
    ~ScratchAssets() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Scene(const std::string& name, const std::string& json) const {
        std::ofstream(root_ / "Scenes" / (name + ".json")) << json;
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

// What one frame's Update saw.
struct SeenFrame {
    std::vector<Touch> touches;
    bool escape = false, c = false, e = false, l = false, o = false;
};

class InputProbe : public Script {
    ENGINE_SCRIPT(InputProbe)
public:
    void Update() override {
        const Input& in = engine().input();
        // Aggregate initialisation: the order must match SeenFrame's fields.
        frames.push_back({in.touches(), in.GetKey(Key::Escape), in.GetKey(Key::C), in.GetKey(Key::E),
                          in.GetKey(Key::L), in.GetKey(Key::O)});
    }
    void Pressed() { presses.push_back(engine().clock().frameCount()); }
    void Released() { releases.push_back(engine().clock().frameCount()); }

    std::vector<SeenFrame> frames;
    std::vector<std::int64_t> presses;
    std::vector<std::int64_t> releases;
};

}  // namespace engine::testing
