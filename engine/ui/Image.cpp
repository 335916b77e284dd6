/*
 * Reads an image's settings from JSON and sends the sprite, material and fill amount through the
 * same setters that game code calls, so both paths share the empty-path and clamping rules. A key
 * that is absent leaves its field as it was. Order matters for the fill origin, whose default is
 * chosen from the fill method read just before it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UiData.h"

namespace engine {

void Image::SetSprite(const std::string& path) {
    sprite = path.empty() ? nullptr : engine().resources().LoadSprite(path);
}

void Image::SetMaterial(const std::string& path) {
    material = path.empty() ? nullptr : engine().resources().LoadMaterial(path);
}

// Out-of-range amounts are stored as the nearest limit: 1.4 becomes 1 and -0.2 becomes 0.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Load(const nlohmann::json& data) {
    Graphic::Load(data);
    if (data.contains("sprite")) SetSprite(data.at("sprite").get<std::string>());
    if (data.contains("material")) SetMaterial(data.at("material").get<std::string>());
    type = static_cast<ImageType>(uidata::ReadEnum(
        data, "imageType", {{"simple", int(ImageType::Simple)}, {"filled", int(ImageType::Filled)}}, int(type)));
    fillMethod = static_cast<FillMethod>(uidata::ReadEnum(data, "fillMethod",
                                                          {{"horizontal", int(FillMethod::Horizontal)},
                                                           {"vertical", int(FillMethod::Vertical)},
                                                           {"radial360", int(FillMethod::Radial360)}},
                                                          int(fillMethod)));
    // Each method has its natural first origin unless one is named.
    if (!data.contains("fillOrigin") && data.contains("fillMethod"))
        fillOrigin = fillMethod == FillMethod::Horizontal ? FillOrigin::Left : FillOrigin::Bottom;
    // Must follow the default above, which is the fallback passed here. Data with only fillMethod
    // "vertical" ends with Bottom; adding fillOrigin "top" skips the default and gives Top; with
    // neither key the current origin stays.
    fillOrigin = static_cast<FillOrigin>(uidata::ReadEnum(data, "fillOrigin",
                                                          {{"left", int(FillOrigin::Left)},
                                                           {"right", int(FillOrigin::Right)},
                                                           {"bottom", int(FillOrigin::Bottom)},
                                                           {"top", int(FillOrigin::Top)}},
                                                          int(fillOrigin)));
    fillClockwise = data.value("fillClockwise", fillClockwise);
    if (data.contains("fillAmount")) SetFillAmount(data.at("fillAmount").get<float>());
    preserveAspect = data.value("preserveAspect", preserveAspect);
}

}  // namespace engine
