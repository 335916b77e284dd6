#pragma once
// A text label. The two kinds, plain and rich, differ only in kind: the localization pass
// treats them differently; a rich label may carry simple markup for the renderer.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextKind { Plain, Rich };

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(TextKind k) : kind(k) { raycastTarget = false; }

    TextKind kind = TextKind::Plain;
    std::string text;           // UTF-8; "\n" breaks a line
    int fontSize = 24;          // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;           // wrap at the rectangle's width, else overflow
    bool bestFit = false;       // one line that does not fit the width is drawn smaller until it does
    bool bold = false;
    float lineSpacing = 1;      // multiple of the font's line height
    std::string font;           // font family or file; empty: the default font
    // A rim drawn around the glyphs, `outlineWidth` canvas units wide; clear: none.
    Color outlineColor = Color::Clear();
    float outlineWidth = 1;

    std::string TypeName() const override { return kind == TextKind::Rich ? "RichText" : "Text"; }
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine
