#pragma once
// Base of everything a canvas draws (images, texts, particle effects): a colour and
// whether the element takes part in the UI hit test.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes part in the hit test; transparency does not matter, only this flag.
    bool raycastTarget = true;

    // The canvas whose drawing order this element follows (the nearest canvas above it
    // that sorts on its own, else the root canvas); null when it is under no canvas.
    Canvas* canvas() const;

    void Load(const nlohmann::json& data) override;
};

}  // namespace engine
