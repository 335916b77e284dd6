/*
 * Fills a text label from its scene data, the Graphic fields first and then the label's own. A
 * field that is absent keeps the value the object already has, so the header's defaults hold. An
 * unknown enum name or a font size out of range throws.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/ui/UiData.h"

namespace engine {

void Text::Load(const nlohmann::json& data) {
    Graphic::Load(data);
    // A label built as Rich stays Rich unless the data names a kind. Case is ignored, so "RICH"
    // matches too.
    kind = static_cast<TextKind>(
        uidata::ReadEnum(data, "kind", {{"plain", int(TextKind::Plain)}, {"rich", int(TextKind::Rich)}}, int(kind)));
    text = data.value("text", text);
    // A size of 18.7 becomes 18, while 5000 or -1 throws; the limits also keep the cast to int
    // lossless.
    fontSize = static_cast<int>(uidata::ReadWhole(data, "fontSize", fontSize, 0, 4096));
    alignment = static_cast<TextAnchor>(uidata::ReadEnum(data, "alignment",
                                                         {{"upperLeft", int(TextAnchor::UpperLeft)},
                                                          {"upperCenter", int(TextAnchor::UpperCenter)},
                                                          {"upperRight", int(TextAnchor::UpperRight)},
                                                          {"middleLeft", int(TextAnchor::MiddleLeft)},
                                                          {"middleCenter", int(TextAnchor::MiddleCenter)},
                                                          {"middleRight", int(TextAnchor::MiddleRight)},
                                                          {"lowerLeft", int(TextAnchor::LowerLeft)},
                                                          {"lowerCenter", int(TextAnchor::LowerCenter)},
                                                          {"lowerRight", int(TextAnchor::LowerRight)}},
                                                         int(alignment)));
    wrap = data.value("wrap", wrap);
    bestFit = data.value("bestFit", bestFit);
    bold = data.value("bold", bold);
    lineSpacing = data.value("lineSpacing", lineSpacing);
    font = data.value("font", font);
    // Parsed only when present, so that a label without the field keeps its clear, rimless
    // outline.
    if (data.contains("outline")) outlineColor = Resources::ParseColor(data.at("outline"));
    outlineWidth = data.value("outlineWidth", outlineWidth);
}

}  // namespace engine
