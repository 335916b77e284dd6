#pragma once
// The UI frame work and queries: the hit test, the drawing list a renderer walks, the text
// labels of each kind, and the per-frame steps (canvas layout, bindings, drag scrolling,
// particle time).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

class UiEventBinding;
class ScrollView;
class ParticleEffect;
class ListView;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;  // the object that carries the hit element
    Canvas* canvas = nullptr;          // the sorting canvas
};

// One element in drawing order (first drawn first).
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the sorting canvas
    Affine toScreen;           // element-local -> screen pixels (origin lower-left, +y up)
    Rect rect;                 // the element's rectangle in its own space
    bool clipped = false;      // clipRect applies
    Rect clipRect;             // screen pixels; intersection of the masks above the element
};

class UiSystem : public EngineSystem {
public:
    static UiSystem& Of(Engine& engine);

    void AfterInput(Engine& engine) override;
    void AfterAnimations(Engine& engine) override;
    void BeforeSceneUnload(Engine& engine) override;

    // Every element under a screen point, top-most first: higher canvas sorting order first,
    // then later-drawn first. Only elements whose raycastTarget is set, whose component is
    // enabled and whose object is active; not those at scale 0 nor those outside a mask.
    std::vector<RaycastResult> RaycastAll(Engine& engine, Vec2 screen) const;
    // All active elements in drawing order, for a renderer.
    std::vector<UiDrawItem> BuildDrawList(Engine& engine) const;
    // Lays out every root canvas for the current screen and camera.
    void UpdateCanvases(Engine& engine) const;

    // Screen pixels <-> a UI rectangle's own space (through its canvas's camera).
    static std::optional<Vec2> ScreenToLocal(const Transform& rect, Vec2 screen);
    static std::optional<Vec2> LocalToScreen(const Transform& rect, Vec2 local);

private:
    // The components the per-frame steps visit, gathered by one walk of the shown objects and
    // kept until the engine's structure changes.
    struct FrameLists {
        std::uint64_t version = 0;
        bool built = false;
        std::vector<Ref<Canvas>> rootCanvases;
        std::vector<Ref<ParticleEffect>> particles;
        std::vector<Ref<ListView>> lists;
    };
    const FrameLists& Lists(Engine& engine) const;
    mutable FrameLists lists_;

    struct FingerState {
        int fingerId;
        Ref<UiEventBinding> binding;
        Ref<ScrollView> scroll;
    };
    // The finger is gone (lifted, canceled or vanished): its view stops following it (and glides
    // on when `glide`) and its binding's release fires.
    void LetGo(const FingerState& finger, bool glide);
    std::vector<FingerState> fingers_;
    std::vector<Ref<ScrollView>> gliding_;
};

// The text labels of one kind on shown (active) objects: scene objects first, then those
// kept across scene loads, depth-first.
std::vector<Text*> FindTexts(const Engine& engine, TextKind kind);

}  // namespace engine
