#pragma once
// Laid-out text: glyph pen positions in pixels, lines, and the block's size. Computed from font
// metrics only, so it works headless.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/FrameData.h"

namespace engine {

/// How a label is set.
struct TextStyle {
    /// Em size in pixels.
    float size = 32.0f;
    bool bold = false;
    glm::vec4 colour{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    /// Wrap width in pixels; 0 never wraps.
    float wrapWidth = 0.0f;

    bool operator==(const TextStyle&) const = default;
};

/// One visible glyph: its pen position (x at the glyph origin, y on the baseline) relative to the
/// label's anchor, its face and colour.
struct PlacedGlyph {
    char32_t codepoint = 0;
    bool bold = false;
    glm::vec4 colour{1.0f};
    glm::vec2 pen{0.0f};
};

/// The result of Font::Layout.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    /// Advance width of each line in pixels (trailing spaces at a wrap not counted).
    std::vector<float> lineWidths;
    /// Width of the widest line, height of all lines; zero for empty text.
    glm::vec2 size{0.0f};
    float lineHeight = 0.0f;
};

}  // namespace engine
