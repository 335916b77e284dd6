#pragma once
// Scrolls a content object inside a viewport by dragging. A touch that lands on an element
// of the scroll view (top-most hit) is captured; it becomes a drag only once the finger has
// moved beyond dragThreshold pixels, so a tap leaves the content where it is. The content
// stays within the range it can scroll.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace engine {

class ScrollView : public Component {
public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of gliding
    float dragThreshold = 10;         // screen pixels before a touch counts as a drag

    // Child objects by name (resolved on first use); viewport defaults to this object.
    GameObject* content();
    GameObject* viewport();
    void SetContent(GameObject* content) { content_ = content; }
    void SetViewport(GameObject* viewport) { viewport_ = viewport; }

    // Offset from the content's top-left corner in canvas units (x to the right, y down):
    // (0, 0) shows the top-left of the content.
    Vec2 ScrollOffset();
    void SetScrollOffset(Vec2 offset);  // clamped
    Vec2 MaxScrollOffset();
    // Moves the content by a delta in the viewport's units (+y up), clamped; returns the
    // distance actually moved.
    Vec2 MoveContent(Vec2 delta);
    void StopMovement() { velocity_ = {}; }
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    // --- driven by the UI system
    void OnTouchDown(int fingerId, Vec2 screen);
    void OnTouchMove(int fingerId, Vec2 screen, float deltaTime);
    void OnTouchUp(int fingerId);
    void Glide(float deltaTime);
    bool capturing() const { return capturedFinger_ >= 0; }

    std::string TypeName() const override { return "ScrollView"; }
    void Load(const nlohmann::json& data) override;

protected:
    // After the content has moved (lists lay out their rows here).
    virtual void OnScrolled() {}
    // Content bounds in the viewport's space; lists override nothing here.
    Rect ContentBounds();
    Rect ViewportRect();

    std::string contentName_ = "Content";
    std::string viewportName_;

private:
    void Resolve();
    Vec2 ClampDelta(Vec2 delta);
    void ShiftContent(Vec2 delta);

    Ref<GameObject> content_;
    Ref<GameObject> viewport_;
    bool resolved_ = false;
    int capturedFinger_ = -1;
    bool dragging_ = false;
    Vec2 pressScreen_;
    Vec2 lastScreen_;
    Vec2 velocity_;  // viewport units per second
};

}  // namespace engine
