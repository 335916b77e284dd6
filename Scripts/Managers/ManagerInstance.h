#pragma once
// The managers' singleton look-up: the stored instance while its object lives, else the first
// active object carrying the class, else a new object of the given name with the class attached.

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

template <class T>
class ManagerInstance {
public:
    // The instance, and whether this call created its object (only then does it need Init).
    static std::pair<T*, bool> Get(engine::Ref<T>& stored, const char* objectName) {
        if (T* alive = stored.TryGet()) return {alive, false};
        engine::Engine& engine = engine::Engine::Current();
        if (T* found = engine.FindObjectOfType<T>()) {
            stored = found;
            return {found, false};
        }
        T& created = engine.CreateObjectWith<T>(objectName);
        stored = &created;
        return {&created, true};
    }
};
