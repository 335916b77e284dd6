/*
 * Keeps the object tree and its callbacks in step: a parent owns its children while parent_ is a
 * plain back pointer, and activeState_ records which activation callback a component last
 * received. Attach and RefreshActiveState compare that record with the real state and call back
 * only on a difference. Destruction has two stages: MarkDestroyedRecursive runs callbacks and
 * marks objects dead while their memory stays valid, and the destructor frees them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it points at.
    children_.clear();
    tweens_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    if (!active_ || !IsAlive()) return false;
    return !parent_ || parent_->activeInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    engine_.NoteStructureChange();
    RefreshActiveState();
}

// Only the root's flag counts, so a child of a persistent root answers true even though its own
// flag is false.
bool GameObject::persistent() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->persistent_;
}

GameObject& GameObject::GetChild(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("object \"" + name_ + "\" has no child " + std::to_string(index));
    return *children_[index];
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        // A dead child is skipped together with its whole subtree.
        if (!child->IsAlive()) continue;
        if (child->name_ == name) return child.get();
        if (GameObject* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_.NoteStructureChange();
    ref.OnAttached();
    // While objects are built from data, activation waits for a later RefreshActiveState. The
    // activeState_ test avoids a second OnActivated if OnAttached already led to one.
    if (engine_.buildDepth_ == 0 && ref.isActiveAndEnabled() && !ref.activeState_) {
        ref.activeState_ = true;
        ref.OnActivated();
    }
    return ref;
}

void GameObject::RefreshActiveState() {
    if (engine_.buildDepth_ > 0 || !IsAlive()) return;
    // By index: callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.IsAlive()) continue;
        const bool now = c.isActiveAndEnabled();
        if (now == c.activeState_) continue;
        // Recorded before the callback, so a nested refresh started by it sees no difference and
        // does not call back again.
        c.activeState_ = now;
        if (now)
            c.OnActivated();
        else
            c.OnDeactivated();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveState();
}

// Descendants die before their parent, and an active component gets OnDeactivated before
// OnDestroyed. A second call on a dead object does nothing.
void GameObject::MarkDestroyedRecursive() {
    if (!IsAlive()) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyedRecursive();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.activeState_) {
            c.activeState_ = false;
            c.OnDeactivated();
        }
        c.OnDestroyed();
        c.Kill();
    }
    for (auto& t : tweens_) t->Stop();
    MarkDead();
    engine_.NoteStructureChange();
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise delete the child along with its
    // slot.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

Tween& GameObject::AddTween(std::unique_ptr<Tween> tween) {
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    engine_.NoteTweenHost(*this);
    return ref;
}

void GameObject::StopTweens() {
    for (auto& t : tweens_) t->Stop();
}

// Stopped tweens can still sit in the list, so its size may exceed this count.
std::size_t GameObject::runningTweens() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->stopped(); }));
}

void GameObject::SetParent(GameObject* parent) {
    if (!IsAlive()) throw DeadReferenceError("destroyed object \"" + name_ + "\" cannot be moved");
    if (parent && !parent->IsAlive()) throw DeadReferenceError("cannot move \"" + name_ + "\" under a destroyed object");
    if (parent == parent_) return;
    // Refuses cycles by walking up from the new parent. With A over B over C, moving A under C
    // visits C, B, then A and throws. The checks come before TakeRoot, so a refused move leaves
    // the tree untouched.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("cannot parent \"" + name_ + "\" under its own descendant");
    std::unique_ptr<GameObject> self = engine_.TakeRoot(this);
    if (parent) {
        self->parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        (persistent_ ? engine_.persistentRoots_ : engine_.roots_).push_back(std::move(self));
    }
    engine_.NoteStructureChange();
    // The new ancestors may differ in activity: moving an active object under an inactive parent
    // deactivates its components here.
    RefreshActiveState();
}

}  // namespace engine
