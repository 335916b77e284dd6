#pragma once
// Clips the elements below its object to its UI rectangle, for drawing and for the hit test.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask : public Component {
public:
    // Screen-pixel bounds of the clipping rectangle (axis-aligned; rotation is ignored).
    Rect ScreenRect() const;
    // Whether a screen point lies inside the clipping rectangle.
    bool Contains(Vec2 screen) const;

    std::string TypeName() const override { return "RectMask"; }
};

}  // namespace engine
