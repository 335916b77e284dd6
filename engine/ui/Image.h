#pragma once
// A sprite drawn in its UI rectangle, tinted by its colour, optionally through a shared
// material, and optionally cut down by a fill amount.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
// Horizontal and Vertical reveal a strip from the fill origin; Radial360 reveals a sector
// that starts at the fill origin and sweeps clockwise or counter-clockwise.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;          // null: a plain rectangle of the colour
    std::shared_ptr<Material> material;            // shared; null: default drawing
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1; only a Filled image is cut
    bool preserveAspect = false;

    // Loads through Resources; an empty path clears the sprite / material.
    void SetSprite(const std::string& path);
    void SetMaterial(const std::string& path);
    void SetFillAmount(float amount);  // clamped to 0..1

    std::string TypeName() const override { return "Image"; }
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine
