#pragma once
// One running animation or timer, owned by the object it runs on. The engine's frame loop
// advances it; it is dropped, without callbacks, when its object dies or it is stopped.

#include "engine/core/Time.h"

namespace engine {

class GameObject;

class Tween {
public:
    virtual ~Tween() = default;

    // Advances by `delta` ticks; returns true once finished (the runner then drops it).
    virtual bool Advance(GameObject& host, Ticks delta) = 0;

    void Stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace engine
