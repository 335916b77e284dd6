#pragma once
// Position, scale and rotation in the parent's space, and the UI rectangle (anchors, pivot,
// size) that every object carries; non-UI objects simply leave the rectangle empty.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine map with a z offset: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{};  // degrees; only z turns the drawing

    // UI rectangle, in the manner of anchored layouts.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The rectangle in this object's own space (pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    enum class Axis { Horizontal, Vertical };
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Affine LocalMatrix() const;
    Affine LocalToWorld() const;
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }
    // The rectangle's four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;
    GameObject& owner_;
};

}  // namespace engine
