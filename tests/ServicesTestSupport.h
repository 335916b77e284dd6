#pragma once
// A small world for the input and scene-flow tests: a temporary assets folder holding fixture
// scenes written by the test and the game's own scene-change overlay, the headless platform on
// it, and helpers to build scenes of named boxes (canvas point (x, y) is screen (360 + x, 640 + y)).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"

namespace services_test {

inline std::string CameraJson() {
    return R"({"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
               "components":[{"type":"Camera","orthographicSize":5}]})";
}

// A box of the given size at a canvas position, with the given components (a JSON list body).
inline std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& components,
                       const std::string& children = "") {
    std::ostringstream out;
    out << R"({"name":")" << name << R"(","transform":{"position":[)" << x << "," << y << R"(,0],"size":[)" << w << ","
        << h << R"(]},"components":[)" << components << "]";
    if (!children.empty()) out << R"(,"children":[)" << children << "]";
    out << "}";
    return out.str();
}

inline std::string CanvasJson(const std::string& name, int order, const std::string& children) {
    return R"({"name":")" + name + R"(","components":[{"type":"Canvas","sortingOrder":)" + std::to_string(order) +
           R"(,"referenceResolution":[720,1280]}],"children":[)" + children + "]}";
}

// Camera first, then the given objects (comma-separated JSON objects).
inline std::string SceneJson(const std::string& objects) {
    return "{\"objects\":[" + CameraJson() + (objects.empty() ? "" : "," + objects) + "]}";
}

inline engine::Vec2 Screen(float x, float y) { return {360 + x, 640 + y}; }

// Each channel of `actual` within 1e-5 of `expected`; `what` names the colour in a failure.
inline void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServicesWorld : public ::testing::Test {
protected:
    // Copies the game's scene-change overlay and shared materials into the fixture assets.
    void WithGameOverlay() {
        const std::filesystem::path game(VELMORA_ASSETS_DIR);
        Write("Templates/CanvasScenesChanges.json", ReadFile(game / "Templates/CanvasScenesChanges.json"));
        for (const auto& entry : std::filesystem::directory_iterator(game / "Materials"))
            Write("Materials/" + entry.path().filename().string(), ReadFile(entry.path()));
    }
    void Write(const std::string& relative, const std::string& text) { assets.Write(relative, text); }
    void Scene(const std::string& name, const std::string& objects) { Write("Scenes/" + name + ".json", SceneJson(objects)); }

    // The platform on the fixture assets (scenes written before are seen; later ones too).
    engine::HeadlessPlatform& Start() {
        platform.reset();  // one engine at a time
        engine::HeadlessOptions options = engine::HeadlessOptionsWithPrefs(assets.path().string());
        platform = std::make_unique<engine::HeadlessPlatform>(std::move(options));
        return *platform;
    }
    engine::Engine& eng() { return platform->engine(); }
    engine::ScenarioDriver& driver() { return platform->driver(); }
    void Frames(int n = 1) { driver().StepFrames(n); }
    std::size_t Errors() const { return platform->log().Count(engine::LogLevel::Error); }

    void TearDown() override { platform.reset(); }

    engine::TempFolder assets{"velmora-services-"};
    std::unique_ptr<engine::HeadlessPlatform> platform;
};

}  // namespace services_test
