/*
 * Converts points between screen pixels and world units with one scale taken from the screen
 * height; the camera's position maps to the screen centre, and z is only shifted, so each
 * conversion undoes the other.
 */
#include "engine/core/Camera.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace engine {

// orthographicSize is a divisor here, so it must not be zero. A screen 600 pixels high with size 5
// gives 600 / 10 = 60 pixels per unit.
float Camera::PixelsPerUnit() const {
    return static_cast<float>(engine().settings().screenHeight) / (2 * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const auto& s = engine().settings();
    const float ppu = PixelsPerUnit();
    const Vec3 c = transform().position();
    return {c.x + (screen.x - s.screenWidth * 0.5f) / ppu, c.y + (screen.y - s.screenHeight * 0.5f) / ppu, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const auto& s = engine().settings();
    const float ppu = PixelsPerUnit();
    const Vec3 c = transform().position();
    return {(world.x - c.x) * ppu + s.screenWidth * 0.5f, (world.y - c.y) * ppu + s.screenHeight * 0.5f, world.z - c.z};
}

void Camera::Load(const nlohmann::json& data) {
    Component::Load(data);
    orthographicSize = data.value("orthographicSize", orthographicSize);
    if (data.contains("backgroundColor")) backgroundColor = Resources::ParseColor(data.at("backgroundColor"));
}

}  // namespace engine
