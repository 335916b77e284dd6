#pragma once
// Button animations started by the input routing.

namespace engine {
class GameObject;
}

class TouchAnimManager {
public:
    TouchAnimManager() = delete;

    // The object shrinks by a fifth and springs back to its own scale over 0.8 s.
    static void DecreaseScaleSpring(engine::GameObject& go);
};
