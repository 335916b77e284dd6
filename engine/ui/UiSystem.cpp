/*
 * Turns the object tree into a flat, back-to-front drawing list, and uses that same list for hit
 * tests, so what is touched matches what is drawn. Each frame AfterInput lays out the canvases,
 * routes touches to scroll views and bindings, and moves gliding views; AfterAnimations then
 * advances particles and refreshes list views. Between frames the system remembers fingers,
 * gliding views and the component lists as Refs, which are checked before use because scripts may
 * destroy their targets at any call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiEventBinding.h"

namespace engine {

namespace {

// The elements drawn under one sorting canvas, in the order the walk met them. Groups are sorted
// as blocks, so elements of two groups do not interleave.
struct Group {
    Canvas* canvas;
    int order;
    int sequence;  // hierarchy order of the sorting canvas, for ties
    std::vector<UiDrawItem> items;
};

// Visits the tree depth-first, an object's own graphics before its children, so children are drawn
// over their parents. The group is handed down as an index, since adding a group may move the
// vector's storage; -1 means no canvas has been met yet. The clip travels by value, so a mask
// affects its own object and what lies below it, not its siblings.
struct Walker {
    std::vector<Group> groups;

    void Walk(GameObject& go, int group, bool clipped, Rect clip) {
        if (!go.IsAlive() || !go.activeSelf()) return;
        if (Canvas* c = go.GetComponent<Canvas>()) {
            if (!c->enabled()) return;  // a disabled canvas draws nothing below it
            // A nested canvas without overrideSorting joins the group of the canvas above it and
            // its own sortingOrder is not used.
            if (group < 0 || c->overrideSorting) {
                groups.push_back({c, c->sortingOrder, static_cast<int>(groups.size()), {}});
                group = static_cast<int>(groups.size()) - 1;
            }
        }
        // Outside a canvas nothing is drawn, and masks there are ignored, but the children are
        // still searched for one.
        if (group >= 0) {
            if (RectMask* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
                const Rect r = mask->ScreenRect();
                if (!clipped) {
                    clip = r;
                } else {
                    // Intersects the two rectangles. Clips spanning x 0 to 100 and 60 to 160 leave
                    // x 60 with width 40; for 0 to 50 and 80 to 100 the difference is -30, which
                    // is raised to a width of 0.
                    const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
                    const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
                    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                }
                clipped = true;
            }
            Canvas* sorting = groups[static_cast<std::size_t>(group)].canvas;
            for (const auto& component : go.components()) {
                auto* g = dynamic_cast<Graphic*>(component.get());
                if (!g || !g->IsAlive() || !g->enabled()) continue;
                UiDrawItem item;
                item.graphic = g;
                item.canvas = sorting;
                item.toScreen = sorting->LocalToScreenMatrix(go.transform());
                item.rect = go.transform().rect();
                item.clipped = clipped;
                item.clipRect = clip;
                groups[static_cast<std::size_t>(group)].items.push_back(item);
            }
        }
        for (std::size_t i = 0; i < go.childCount(); ++i) Walk(go.GetChild(i), group, clipped, clip);
    }
};

std::vector<Group> CollectGroups(Engine& engine) {
    Walker w;
    // Scene roots go before persistent ones, and the stable sort keeps that order among equal
    // sorting orders, so persistent UI is then drawn on top.
    for (const auto& root : engine.sceneRoots()) w.Walk(*root, -1, false, {});
    for (const auto& root : engine.persistentRoots()) w.Walk(*root, -1, false, {});
    std::stable_sort(w.groups.begin(), w.groups.end(),
                     [](const Group& a, const Group& b) { return a.order < b.order; });
    // The explicit move is needed because a member of a local variable is not moved implicitly on
    // return.
    return std::move(w.groups);
}

// The point is taken back into the element's own space and tested against its plain rectangle, so
// rotated and scaled elements are hit by their true shape. The clip is compared in screen pixels.
bool Hits(const UiDrawItem& item, Vec2 screen) {
    if (!item.graphic->raycastTarget) return false;
    if (item.clipped && !item.clipRect.Contains(screen)) return false;
    const Affine& m = item.toScreen;
    // A collapsed element (scale 0 on any axis) covers nothing.
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    return item.rect.Contains(m.Inverse().Apply({screen.x, screen.y, 0}).xy());
}

// Starts at the object itself. A disabled component does not end the search, so an enabled one
// further up can still take the touch.
template <class T>
T* FindUpwards(GameObject* go) {
    for (; go; go = go->parent())
        if (T* t = go->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* s = engine.GetSystem<UiSystem>()) return *s;
    throw std::logic_error("the UI module is not installed");
}

// The result refers to the cache itself, which a later call overwrites once the structure has
// changed. A caller whose loop can change the structure must copy what it iterates.
const UiSystem::FrameLists& UiSystem::Lists(Engine& engine) const {
    if (lists_.built && lists_.version == engine.structureVersion()) return lists_;
    lists_.rootCanvases.clear();
    lists_.particles.clear();
    lists_.lists.clear();
    engine.VisitActive([&](GameObject& go) {
        for (const auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                // Nested canvases are left out, as UpdateCanvases lays out from the roots.
                if (canvas->isRootCanvas()) lists_.rootCanvases.emplace_back(canvas);
            } else if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) {
                lists_.particles.emplace_back(p);
            } else if (auto* l = dynamic_cast<ListView*>(c.get())) {
                lists_.lists.emplace_back(l);
            }
        }
        return true;
    });
    lists_.version = engine.structureVersion();
    lists_.built = true;
    return lists_;
}

void UiSystem::UpdateCanvases(Engine& engine) const {
    // Laying out moves and scales the canvases only; it leaves the structure as it is.
    for (const auto& ref : Lists(engine).rootCanvases)
        if (Canvas* c = ref.TryGet()) c->UpdateLayout();
}

std::vector<UiDrawItem> UiSystem::BuildDrawList(Engine& engine) const {
    // Must come first, because the walk records each element's screen matrix from the current
    // layout.
    UpdateCanvases(engine);
    std::vector<UiDrawItem> out;
    for (auto& g : CollectGroups(engine)) out.insert(out.end(), g.items.begin(), g.items.end());
    return out;
}

std::vector<RaycastResult> UiSystem::RaycastAll(Engine& engine, Vec2 screen) const {
    const std::vector<UiDrawItem> drawn = BuildDrawList(engine);
    std::vector<RaycastResult> hits;
    // The list is in drawing order, so walking it backwards yields the top-most element first.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (Hits(*it, screen)) hits.push_back({it->graphic, &it->graphic->gameObject(), it->canvas});
    return hits;
}

// Gives no value for a rectangle collapsed to zero area, whose matrix has no inverse. Without a
// canvas above, world coordinates stand in for screen pixels. The canvases are not laid out here,
// so the answer rests on their last layout.
std::optional<Vec2> UiSystem::ScreenToLocal(const Transform& rect, Vec2 screen) {
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    const Affine m = canvas ? canvas->LocalToScreenMatrix(rect) : rect.LocalToWorld();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) return std::nullopt;
    return m.Inverse().Apply({screen.x, screen.y, 0}).xy();
}

std::optional<Vec2> UiSystem::LocalToScreen(const Transform& rect, Vec2 local) {
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    const Affine m = canvas ? canvas->LocalToScreenMatrix(rect) : rect.LocalToWorld();
    return m.Apply(local).xy();
}

void UiSystem::AfterInput(Engine& engine) {
    UpdateCanvases(engine);
    const float dt = engine.deltaTime();
    const auto& touches = engine.input().touches();

    // Fingers that vanished without an end (touch input switched off) let go of their view and
    // release their button, as a lifted finger does.
    std::vector<FingerState> vanished;
    // Vanished fingers are only gathered here and let go afterwards, since a release runs script
    // code, which must not run while the vector is being compacted.
    std::erase_if(fingers_, [&](FingerState& f) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == f.fingerId; });
        if (!present) vanished.push_back(f);
        return !present;
    });
    for (const FingerState& f : vanished) LetGo(f, false);

    for (const Touch& touch : touches) {
        // Looked up anew for each touch, because handling the one before may have added or erased
        // entries and so invalidated iterators.
        auto state = std::find_if(fingers_.begin(), fingers_.end(),
                                  [&](const FingerState& f) { return f.fingerId == touch.fingerId; });
        switch (touch.phase) {
            case TouchPhase::Began: {
                if (state != fingers_.end()) fingers_.erase(state);
                FingerState f{touch.fingerId, {}, {}};
                const auto hits = RaycastAll(engine, touch.position);
                if (!hits.empty()) {
                    // Only the top-most hit counts: an element without a binding or view in its
                    // parent chain still blocks those behind it. The two searches are independent,
                    // so a button inside a scroll view is pressed and drags the view as well.
                    GameObject* top = hits.front().gameObject;
                    f.binding = FindUpwards<UiEventBinding>(top);
                    f.scroll = FindUpwards<ScrollView>(top);
                }
                // Stored before the callbacks run; they are reached through the local copy, which
                // stays valid if a script causes fingers_ to change.
                fingers_.push_back(f);
                if (ScrollView* s = f.scroll.TryGet()) s->OnTouchDown(touch.fingerId, touch.position);
                if (UiEventBinding* b = f.binding.TryGet()) b->FirePress();
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger with no stored state, for example one held down across a scene unload,
                // is ignored until it touches down again.
                if (state != fingers_.end())
                    if (ScrollView* s = state->scroll.TryGet()) s->OnTouchMove(touch.fingerId, touch.position, dt);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A canceled touch releases too: whatever its press started (a darkened
                // button) is undone.
                if (state != fingers_.end()) {
                    // Copied and erased before the release fires, so that script code touching
                    // fingers_ cannot invalidate what LetGo is reading.
                    const FingerState f = *state;
                    fingers_.erase(state);
                    LetGo(f, true);
                }
                break;
        }
    }

    // Views let go with some speed glide on until they stop or are caught again.
    std::erase_if(gliding_, [dt](const Ref<ScrollView>& ref) {
        ScrollView* s = ref.TryGet();
        // A view caught again leaves the list here and returns through LetGo. One let go in this
        // frame is already listed, so its first glide step happens at once.
        if (!s || !s->isActiveAndEnabled() || s->capturing()) return true;
        s->Glide(dt);
        return s->velocity().x == 0 && s->velocity().y == 0;
    });
}

// The release fires wherever the finger was lifted, with no second hit test. The view is told even
// if it has been disabled meanwhile, whereas the binding must still be active and enabled.
void UiSystem::LetGo(const FingerState& finger, bool glide) {
    if (ScrollView* s = finger.scroll.TryGet()) {
        s->OnTouchUp(finger.fingerId);
        if (glide && (s->velocity().x != 0 || s->velocity().y != 0)) gliding_.emplace_back(s);
    }
    if (UiEventBinding* b = finger.binding.TryGet(); b && b->isActiveAndEnabled()) b->FireRelease();
}

void UiSystem::AfterAnimations(Engine& engine) {
    const float dt = engine.deltaTime();
    const FrameLists& found = Lists(engine);
    for (const auto& ref : found.particles)
        if (ParticleEffect* p = ref.TryGet(); p && p->enabled()) p->Advance(dt);
    // Laying out rows adds and parks row objects, which rebuilds the lists on their next use:
    // go through a copy.
    const std::vector<Ref<ListView>> lists = found.lists;
    // Refreshing one list may destroy or hide another, so each is checked again just before its
    // turn.
    for (const auto& ref : lists)
        if (ListView* l = ref.TryGet(); l && l->isActiveAndEnabled())
            engine.Guard(l, "LateRefresh", [&] { l->LateRefresh(); });
}

// The fingers are dropped without LetGo, so no release fires into the scene being unloaded.
void UiSystem::BeforeSceneUnload(Engine&) {
    fingers_.clear();
    gliding_.clear();
}

// Both kinds share one C++ class, so they are told apart by the kind field as it stands now.
std::vector<Text*> FindTexts(const Engine& engine, TextKind kind) {
    std::vector<Text*> all = engine.FindObjectsOfType<Text>();
    std::erase_if(all, [kind](const Text* t) { return t->kind != kind; });
    return all;
}

}  // namespace engine
