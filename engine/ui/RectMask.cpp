/*
 * Maps the four corners of the object's rectangle to the screen and takes their extremes, so a
 * rotated rectangle yields the larger upright box around it. Contains tests against that same box.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectMask::ScreenRect() const {
    const Canvas* canvas = Canvas::Of(gameObject());
    const Rect r = transform().rect();
    // With no canvas above, world coordinates stand in for screen pixels.
    const Affine m = canvas ? canvas->LocalToScreenMatrix(transform()) : transform().LocalToWorld();
    const Vec2 corners[4] = {m.Apply({r.x, r.y, 0}).xy(), m.Apply({r.x, r.yMax(), 0}).xy(),
                             m.Apply({r.xMax(), r.yMax(), 0}).xy(), m.Apply({r.xMax(), r.y, 0}).xy()};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask::Contains(Vec2 screen) const { return ScreenRect().Contains(screen); }

}  // namespace engine
