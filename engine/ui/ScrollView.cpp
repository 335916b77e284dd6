/*
 * Moves a content object within a viewport, measuring both in the viewport's space so that their
 * edges can be compared directly. Drags and glides go through MoveContent, which limits the step
 * to the scroll range, while SetScrollOffset limits the target offset; both then shift the content
 * and call OnScrolled. Touch calls for one finger run down, move, up, and the velocity gathered
 * while dragging is what Glide later spends.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"

namespace engine {

void ScrollView::Resolve() {
    if (resolved_) return;
    // Set before the search, so names are looked up once even if no child is found. Objects given
    // through SetContent or SetViewport beforehand win over the names.
    resolved_ = true;
    if (!content_.raw() && !contentName_.empty()) content_ = gameObject().FindChild(contentName_);
    if (!viewport_.raw() && !viewportName_.empty()) viewport_ = gameObject().FindChild(viewportName_);
}

GameObject* ScrollView::content() {
    Resolve();
    return content_.TryGet();
}

GameObject* ScrollView::viewport() {
    Resolve();
    if (GameObject* v = viewport_.TryGet()) return v;
    return &gameObject();
}

Rect ScrollView::ViewportRect() { return viewport()->transform().rect(); }

Rect ScrollView::ContentBounds() {
    GameObject* c = content();
    if (!c) return {};
    Vec3 corners[4];
    c->transform().GetWorldCorners(corners);
    // Content may sit under a different parent or scale, so its world corners are brought into the
    // viewport's space before taking the bounds.
    const Affine toViewport = viewport()->transform().LocalToWorld().Inverse();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toViewport.Apply(corners[i]).xy();
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 ScrollView::ScrollOffset() {
    const Rect c = ContentBounds();
    const Rect v = ViewportRect();
    // y grows as the content moves up: a content top at 150 against a viewport top at 100 gives
    // 50.
    return {v.x - c.x, c.yMax() - v.yMax()};
}

Vec2 ScrollView::MaxScrollOffset() {
    const Rect c = ContentBounds();
    const Rect v = ViewportRect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
    if (!content()) return;
    const Vec2 max = MaxScrollOffset();
    offset = {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
    const Vec2 now = ScrollOffset();
    // The signs differ because a larger x offset moves the content left and a larger y offset
    // moves it up. OnScrolled follows even a zero shift; ListView::Reload relies on that to lay
    // out at an unchanged position.
    ShiftContent({now.x - offset.x, offset.y - now.y});
    OnScrolled();
}

Vec2 ScrollView::ClampDelta(Vec2 delta) {
    const Rect c = ContentBounds();
    const Rect v = ViewportRect();
    Vec2 d{};
    if (horizontal) {
        // Content narrower than the viewport stays at the left edge.
        const float lo = c.width <= v.width ? v.x - c.x : v.xMax() - c.xMax();
        const float hi = v.x - c.x;
        d.x = std::clamp(delta.x, lo, hi);
    }
    if (vertical) {
        // Content shorter than the viewport stays at the top edge.
        const float lo = v.yMax() - c.yMax();
        // For a viewport from -100 to 100 and content from -250 to 150, the step may run from -50
        // to 150. Shorter content gets equal limits, so any delta snaps it to the top.
        const float hi = c.height <= v.height ? lo : v.y - c.y;
        d.y = std::clamp(delta.y, lo, hi);
    }
    return d;
}

void ScrollView::ShiftContent(Vec2 delta) {
    GameObject* c = content();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    // The delta goes through world space into the units of the content's parent, which
    // localPosition uses and which may differ from the viewport's.
    const Vec2 world = viewport()->transform().LocalToWorld().ApplyVector(delta);
    const Transform* parent = c->transform().parent();
    const Vec2 local = parent ? parent->LocalToWorld().Inverse().ApplyVector(world) : world;
    c->transform().localPosition.x += local.x;
    c->transform().localPosition.y += local.y;
}

Vec2 ScrollView::MoveContent(Vec2 delta) {
    if (!content()) return {};
    const Vec2 d = ClampDelta(delta);
    ShiftContent(d);
    if (d.x != 0 || d.y != 0) OnScrolled();
    return d;
}

void ScrollView::OnTouchDown(int fingerId, Vec2 screen) {
    // The first finger owns the view until it lifts; others are ignored. Since -1 means free,
    // finger ids must not be negative.
    if (capturedFinger_ >= 0) return;
    capturedFinger_ = fingerId;
    pressScreen_ = lastScreen_ = screen;
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::OnTouchMove(int fingerId, Vec2 screen, float deltaTime) {
    if (fingerId != capturedFinger_) return;
    if (!dragging_) {
        // Until the finger has gone beyond the threshold the touch is still a tap.
        if ((screen - pressScreen_).Length() <= dragThreshold) return;
        dragging_ = true;
        // Restarting from here keeps the content from jumping by the threshold distance: a first
        // move of 12 pixels only starts the drag, and 3 more scroll by 3 pixels.
        lastScreen_ = screen;
        return;
    }
    const Vec2 screenDelta = screen - lastScreen_;
    lastScreen_ = screen;
    const Canvas* canvas = Canvas::Of(*viewport());
    const Affine toScreen =
        canvas ? canvas->LocalToScreenMatrix(viewport()->transform()) : viewport()->transform().LocalToWorld();
    Vec2 delta = toScreen.Inverse().ApplyVector(screenDelta);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vec2 moved = MoveContent(delta);
    if (deltaTime > 0) {
        // Smooths the velocity: a frame of 0.02 s blends in 20 percent of the new speed, and 0.1 s
        // or more replaces the old one. Using the distance really moved lets the speed fall while
        // pushing against an edge.
        const float k = std::min(1.0f, deltaTime * 10);
        velocity_ = Lerp(velocity_, moved / deltaTime, k);
    }
}

void ScrollView::OnTouchUp(int fingerId) {
    if (fingerId != capturedFinger_) return;
    capturedFinger_ = -1;
    // A tap leaves no glide behind; after a drag the velocity stays for Glide.
    if (!dragging_) velocity_ = {};
    dragging_ = false;
}

void ScrollView::Glide(float deltaTime) {
    if (capturedFinger_ >= 0 || deltaTime <= 0) return;
    if (!inertia) {
        velocity_ = {};
        return;
    }
    if (velocity_.Length() < 1) {
        velocity_ = {};
        return;
    }
    // The power makes the slowdown independent of frame rate: two steps of half a second multiply
    // to the same factor as one step of a second.
    velocity_ = velocity_ * std::pow(decelerationRate, deltaTime);
    const Vec2 want = velocity_ * deltaTime;
    const Vec2 moved = MoveContent(want);
    // Stopped by an edge: that axis stops gliding.
    if (std::abs(moved.x - want.x) > 1e-4f) velocity_.x = 0;
    if (std::abs(moved.y - want.y) > 1e-4f) velocity_.y = 0;
}

void ScrollView::Load(const nlohmann::json& data) {
    Component::Load(data);
    horizontal = data.value("horizontal", horizontal);
    vertical = data.value("vertical", vertical);
    inertia = data.value("inertia", inertia);
    decelerationRate = data.value("decelerationRate", decelerationRate);
    dragThreshold = data.value("dragThreshold", dragThreshold);
    // The names matter only until the first content() or viewport() call resolves them.
    contentName_ = data.value("content", contentName_);
    viewportName_ = data.value("viewport", viewportName_);
}

}  // namespace engine
