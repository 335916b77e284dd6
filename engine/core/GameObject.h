#pragma once
// A named scene object: active flag, transform, ordered children and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Tween;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Alive and not marked for destruction.
    bool IsUsable() const { return IsAlive(); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the scene root), keeping its local values.
    void SetParent(GameObject* parent);
    std::size_t childCount() const { return children_.size(); }
    GameObject& GetChild(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Depth-first search of the descendants by exact name (active or not).
    GameObject* FindChild(std::string_view name) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    // Throws when absent.
    template <class T>
    T& RequireComponent() const {
        if (T* t = GetComponent<T>()) return *t;
        throw MissingComponentError("object \"" + name_ + "\" has no " + typeid(T).name());
    }
    // This object's, else the first in its active descendants, depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FirstInSubtree<T>(includeInactive);
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return;
        CollectInSubtree<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Animations that run on this object; they die with it.
    const std::vector<std::unique_ptr<Tween>>& tweens() const { return tweens_; }
    Tween& AddTween(std::unique_ptr<Tween> tween);
    // Stops every running animation and timer of this object, without callbacks.
    void StopTweens();
    std::size_t runningTweens() const;

    // Kept alive across scene loads (its root was handed to DontDestroyOnLoad).
    bool persistent() const;

private:
    // The walks below this object: its own activity has been checked, so a child is active in
    // the hierarchy exactly when its own flag is set.
    template <class T>
    T* FirstInSubtree(bool includeInactive) const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (includeInactive || child->activeSelf())
                if (T* t = child->FirstInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void CollectInSubtree(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        for (const auto& child : children_)
            if (child->IsAlive() && (includeInactive || child->activeSelf())) child->CollectInSubtree<T>(out, includeInactive);
    }

    friend class Engine;
    friend class Component;
    friend class SceneLoader;
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshActiveState();
    void MarkDestroyedRecursive();
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    Engine& engine_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool tweenHostListed_ = false;  // in the engine's list of objects with animations
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
