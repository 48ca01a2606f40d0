#pragma once
// A single-channel glyph bitmap shared by every glyph of one size bucket; renderers upload it when
// its version changes.
#include <cstdint>
#include <vector>

namespace engine {

/// Coverage pixels, one byte each, rows top to bottom. Grows in height as glyphs are added.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// Changes whenever pixels or size change.
    std::uint64_t version = 0;
};

/// Where one glyph sits in its atlas and how its bitmap lines up with the pen, in bucket pixels.
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Bitmap top-left relative to the pen (y down from the baseline).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    /// False when the atlas was full; the glyph is then not drawn.
    bool present = false;
};

}  // namespace engine
