/*
 * Looks up the canvas an element sorts with and loads the settings shared by drawn elements; a key
 * absent from the data leaves its field unchanged.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
    Canvas* c = Canvas::Of(gameObject());
    return c ? &c->sortingCanvas() : nullptr;
}

void Graphic::Load(const nlohmann::json& data) {
    Component::Load(data);
    if (data.contains("color")) color = Resources::ParseColor(data.at("color"));
    raycastTarget = data.value("raycastTarget", raycastTarget);
}

}  // namespace engine
