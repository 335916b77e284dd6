#pragma once
// An orthographic camera: maps screen pixels (origin lower-left) to world points and back.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, in world units
    Color backgroundColor = Color::Black();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    std::string TypeName() const override { return "Camera"; }
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine
