#pragma once
// A tree of UI elements drawn together. A root canvas sizes and scales its own object so
// that its reference size (canvas units, +y up, origin at its centre) fills the view of its
// world camera; without a camera it maps onto the screen in pixels. A canvas below another
// canvas sorts on its own only with overrideSorting.

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas : public Component {
public:
    // Drawing order among canvases; higher draws on top (may change at any time).
    int sortingOrder = 0;
    // Only for a nested canvas: sort by its own sortingOrder instead of its parent's.
    bool overrideSorting = false;
    // The camera whose view the canvas fills; empty: the camera tagged "MainCamera".
    Ref<Camera> worldCamera;
    Vec2 referenceResolution{720, 1280};
    // 0 matches the screen width to the reference width, 1 the height; between blends.
    float matchWidthOrHeight = 0.5f;
    float planeDistance = 10;  // world z in front of the camera

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The canvas whose drawing order this one follows (itself when root or overriding).
    Canvas& sortingCanvas();
    int effectiveSortingOrder() { return sortingCanvas().sortingOrder; }

    // The camera in use: worldCamera, else the main camera, else none (screen pixels).
    Camera* camera() const;

    // Root canvas: size, place and scale its object for the current screen and camera.
    void UpdateLayout();
    // Canvas units per screen pixel are 1 / scaleFactor.
    float scaleFactor() const;
    Vec2 canvasSize() const;

    // World point <-> screen pixels through this canvas's camera (identity without one).
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Element-local space -> screen pixels, for drawing and hit testing.
    Affine LocalToScreenMatrix(const Transform& t) const;
    // Screen pixels <-> the root canvas's own units (origin at its centre, +y up).
    Vec2 ScreenToCanvas(Vec2 screen);
    Vec2 CanvasToScreen(Vec2 canvasPoint);

    // The nearest canvas on this object or above it; null when none.
    static Canvas* Of(const GameObject& object);

    std::string TypeName() const override { return "Canvas"; }
    void Load(const nlohmann::json& data) override;

protected:
    void OnActivated() override { UpdateLayout(); }

private:
    std::string cameraName_;  // from scene data, resolved on first use
};

}  // namespace engine
