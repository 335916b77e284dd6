/*
 * Fits a root canvas to the screen or to its camera's view and converts points between canvas
 * units, world space and screen pixels. Nested canvases find their root by climbing the parents,
 * and take their camera from it. The layout is written into the root's transform, so conversions
 * that depend on it run UpdateLayout first to pick up the current screen size and camera.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiData.h"

namespace engine {

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject().parent();
    // The search starts at the parent because Of on this object would find this canvas itself.
    return !p || Of(*p) == nullptr;
}

Canvas& Canvas::rootCanvas() {
    // A canvas that is not a root has a parent with a canvas on or above it, so neither
    // dereference in the loop meets null.
    Canvas* c = this;
    while (!c->isRootCanvas()) c = Of(*c->gameObject().parent());
    return *c;
}

Canvas& Canvas::sortingCanvas() {
    Canvas* c = this;
    while (!c->isRootCanvas() && !c->overrideSorting) c = Of(*c->gameObject().parent());
    return *c;
}

Camera* Canvas::camera() const {
    // A nested canvas ignores its own camera settings and uses those of the root.
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas().camera();
    if (Camera* c = worldCamera.TryGet()) return c;
    if (!cameraName_.empty()) {
        if (GameObject* go = engine().Find(cameraName_)) return go->GetComponent<Camera>();
        // A name that matches no object gives no camera, hence pixel mapping, rather than falling
        // back to the main camera.
        return nullptr;
    }
    return engine().MainCamera();
}

float Canvas::scaleFactor() const {
    const auto& s = engine().settings();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.screenWidth <= 0 || s.screenHeight <= 0)
        return 1;
    // Blend in log space so that halving one side and doubling the other cancel out.
    const float lw = std::log2(s.screenWidth / referenceResolution.x);
    const float lh = std::log2(s.screenHeight / referenceResolution.y);
    // With reference 720x1280 and match 0.5, a 1440x640 screen gives logs 1 and -1, which blend to
    // 0 and a factor of 1; 1440x1280 gives 1 and 0, so about 1.41.
    return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}

Vec2 Canvas::canvasSize() const {
    const auto& s = engine().settings();
    const float k = scaleFactor();
    return {s.screenWidth / k, s.screenHeight / k};
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const auto& s = engine().settings();
    const float k = scaleFactor();
    Transform& t = transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = canvasSize();
    t.localEulerAngles = {};
    float worldPerUnit = k;  // without a camera, world space is screen pixels
    Vec3 centre{s.screenWidth * 0.5f, s.screenHeight * 0.5f, 0};
    if (const Camera* cam = camera()) {
        // One canvas unit covers k pixels and one world unit covers PixelsPerUnit pixels: with 2
        // and 100, a canvas unit is 0.02 world units.
        worldPerUnit = k / cam->PixelsPerUnit();
        const Vec3 c = cam->transform().position();
        centre = {c.x, c.y, c.z + planeDistance};
    }
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    // Dividing by the parent's scale cancels it: 0.02 under a parent scaled by 2 is stored as
    // 0.01. A zero parent scale gives 0 instead of infinity.
    t.localScale = {safeDiv(worldPerUnit, parentScale.x), safeDiv(worldPerUnit, parentScale.y), 1};
    t.SetPosition(centre);
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (const Camera* cam = camera()) return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    if (const Camera* cam = camera()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {screen.x, screen.y, 0};
}

Affine Canvas::LocalToScreenMatrix(const Transform& t) const {
    const Affine world = t.LocalToWorld();
    const Camera* cam = camera();
    if (!cam) return world;
    const auto& s = engine().settings();
    const float ppu = cam->PixelsPerUnit();
    const Vec3 c = cam->transform().position();
    Affine view;
    view.a = view.d = ppu;
    // Puts the camera's position at the middle of the screen: with 100 pixels per unit, width 720
    // and the camera at x 1, the offset is 260, so world x 1 lands on pixel 360.
    view.tx = s.screenWidth * 0.5f - c.x * ppu;
    view.ty = s.screenHeight * 0.5f - c.y * ppu;
    view.tz = -c.z;
    return view * world;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) {
    Canvas& root = rootCanvas();
    // Without this, a resize or camera move since the last layout would leave the matrix below out
    // of date.
    root.UpdateLayout();
    return root.LocalToScreenMatrix(root.transform()).Inverse().Apply({screen.x, screen.y, 0}).xy();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) {
    Canvas& root = rootCanvas();
    root.UpdateLayout();
    return root.LocalToScreenMatrix(root.transform()).Apply(canvasPoint).xy();
}

void Canvas::Load(const nlohmann::json& data) {
    Component::Load(data);
    sortingOrder = static_cast<int>(uidata::ReadWhole(data, "sortingOrder", sortingOrder, -32768, 32767));
    overrideSorting = data.value("overrideSorting", overrideSorting);
    // Only the name is stored here; camera() looks the object up, and only while worldCamera is
    // empty.
    cameraName_ = data.value("camera", cameraName_);
    if (data.contains("referenceResolution")) referenceResolution = uidata::ReadVec2(data.at("referenceResolution"));
    matchWidthOrHeight = data.value("match", matchWidthOrHeight);
    planeDistance = data.value("planeDistance", planeDistance);
}

}  // namespace engine
