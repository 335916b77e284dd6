/*
 * Works out rectangles, matrices and world positions from the stored local values on each call.
 * Nothing is cached: sizes and matrices are found by walking up the parents, so a change to a
 * parent shows at once, and the cost grows with depth. Anchored positions are not stored either,
 * but converted to and from localPosition.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

// Applies `o` first and this map second, which is why LocalToWorld puts the parent on the left.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = sz * o.tz + tz;
    r.sz = sz * o.sz;
    return r;
}

Affine Affine::Inverse() const {
    Affine r;
    const float det = a * d - b * c;
    // A map flattened by a zero scale has no inverse; the all-zero map avoids dividing by zero and
    // sends every point to the origin.
    if (det == 0 || sz == 0) return Affine{0, 0, 0, 0, 0, 0, 0, 0};
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = 1 / sz;
    r.tz = -tz / sz;
    return r;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec2 Transform::ParentSize() const {
    const Transform* p = parent();
    return p ? p->size() : Vec2{};
}

// The point in the parent's space that anchored positions are measured from: the pivot's share of
// the way between the two anchors. For a parent spanning x from -100 to 100, anchors 0 and 1 with
// pivot 0.25 give -50. Without a parent it is the origin.
Vec2 Transform::AnchorReference() const {
    const Transform* p = parent();
    if (!p) return {};
    const Rect pr = p->rect();
    const Vec2 lo{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    const Vec2 hi{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

Vec2 Transform::anchoredPosition() const { return localPosition.xy() - AnchorReference(); }

void Transform::SetAnchoredPosition(Vec2 p) {
    const Vec2 ref = AnchorReference();
    localPosition.x = ref.x + p.x;
    localPosition.y = ref.y + p.y;
}

// The size is the anchors' share of the parent plus sizeDelta. With a parent 200 wide, anchors 0
// and 1 and sizeDelta -20, the width is 180, and a pivot of 0.5 puts the left edge at -90.
Rect Transform::rect() const {
    const Vec2 ps = ParentSize();
    const float w = ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float h = ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// Solves the formula in rect() for sizeDelta: a width of 150 under that 200-wide parent with
// anchors 0 and 1 needs -50.
void Transform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Keeps the anchored position: it is measured from the anchors, which do not move.
    const Vec2 anchored = anchoredPosition();
    const Vec2 ps = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
    SetAnchoredPosition(anchored);
}

Affine Transform::LocalMatrix() const {
    const float radians = localEulerAngles.z * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    Affine m;
    m.a = cs * localScale.x;
    m.b = sn * localScale.x;
    m.c = -sn * localScale.y;
    m.d = cs * localScale.y;
    m.tx = localPosition.x;
    m.ty = localPosition.y;
    m.tz = localPosition.z;
    m.sz = localScale.z;
    return m;
}

Affine Transform::LocalToWorld() const {
    const Transform* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// localPosition is already in the parent's space, so only the parent's matrix is applied.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->LocalToWorld().Apply(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->LocalToWorld().Inverse().Apply(world) : world;
}

// Multiplies the scales axis by axis and ignores rotation, so it can differ from the real stretch
// under a turned parent.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    const Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

void Transform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Affine m = LocalToWorld();
    out[0] = m.Apply({r.x, r.y, 0});
    out[1] = m.Apply({r.x, r.yMax(), 0});
    out[2] = m.Apply({r.xMax(), r.yMax(), 0});
    out[3] = m.Apply({r.xMax(), r.y, 0});
}

}  // namespace engine
