#pragma once
// A small world for UI tests: temporary assets, one camera, a 720x1280 screen whose canvas
// units map one to one onto pixels (canvas point (x, y) is screen (360 + x, 640 + y)).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/headless/TempFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

inline const Ticks kFrame = SecondsToTicks(1.0 / 60);

inline std::string CameraJson() {
    return R"({"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
               "components":[{"type":"Camera","orthographicSize":5}]})";
}

// A box of the given size at a canvas position, carrying the given components.
inline std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& components,
                       const std::string& extra = "") {
    return "{\"name\":\"" + name + "\",\"transform\":{\"position\":[" + std::to_string(x) + "," + std::to_string(y) +
           ",0],\"size\":[" + std::to_string(w) + "," + std::to_string(h) + "]},\"components\":[" + components + "]" +
           extra + "}";
}

inline std::string CanvasJson(const std::string& name, const std::string& canvasFields, const std::string& children) {
    return "{\"name\":\"" + name + "\",\"components\":[{\"type\":\"Canvas\"" + canvasFields + "}],\"children\":[" +
           children + "]}";
}

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Sprites/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
        Write("Materials/Tint.json", R"({"shader":"tinted","colors":{"_NewColor":"ff0000"}})");
        eng = std::make_unique<Engine>(assets.path().string());
        InstallUiModule(*eng);
        eng->settings().strict = true;
    }
    void TearDown() override { eng.reset(); }
    void Write(const std::string& rel, const std::string& text) { assets.Write(rel, text); }

    // Loads a scene of the camera plus the given objects (comma-separated JSON objects).
    void LoadObjects(const std::string& objects) {
        // Scenes are cached by name: each load gets a new one.
        const std::string name = "t" + std::to_string(++scenes_);
        Write("Scenes/" + name + ".json",
              "{\"objects\":[" + CameraJson() + (objects.empty() ? "" : "," + objects) + "]}");
        eng->LoadSceneNow(name);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng->Step(kFrame);
    }
    GameObject& Obj(const std::string& name) { return eng->FindRequired(name); }
    UiSystem& ui() { return UiSystem::Of(*eng); }

    static Vec2 Screen(float canvasX, float canvasY) { return {360 + canvasX, 640 + canvasY}; }
    // Screen point of the centre of an object's rectangle.
    Vec2 CentreOf(const std::string& name) {
        ui().UpdateCanvases(*eng);
        const Transform& t = Obj(name).transform();
        const Rect r = t.rect();
        return *UiSystem::LocalToScreen(t, {r.x + r.width / 2, r.y + r.height / 2});
    }
    std::vector<std::string> HitNames(Vec2 screen) {
        std::vector<std::string> names;
        for (const auto& h : ui().RaycastAll(*eng, screen)) names.push_back(h.gameObject->name());
        return names;
    }

    // One finger, one event per frame.
    void Down(Vec2 p, int finger = 0) {
        eng->input().PointerDown(finger, p);
        Frame();
    }
    void Move(Vec2 p, int finger = 0) {
        eng->input().PointerMove(finger, p);
        Frame();
    }
    void Up(Vec2 p, int finger = 0) {
        eng->input().PointerUp(finger, p);
        Frame();
    }

    TempFolder assets{"velmora-ui-"};
    int scenes_ = 0;
    std::unique_ptr<Engine> eng;
    MemoryLogSink log;
    ScopedLogSink logScope{log};
};

}  // namespace uitest
