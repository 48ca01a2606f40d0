#pragma once
// What a renderer did in its last frame; the null renderer fills the same counts as the GL one.
#include <cstdint>

namespace engine {

/// Counts of the last rendered frame (`frames` counts every Render call).
struct RenderStats {
    /// Render calls so far, this one included.
    std::uint64_t frames = 0;
    /// Draw items submitted, those that passed frustum culling, those outside the view.
    int drawItems = 0;
    int visibleItems = 0;
    int culledItems = 0;
    /// Items whose mesh id is not in the library; they are skipped.
    int invalidItems = 0;
    /// Instanced opaque batches, separately drawn transparent items, blob shadows drawn.
    int opaqueBatches = 0;
    int transparentItems = 0;
    int shadows = 0;
    /// Billboards drawn and culled.
    int billboards = 0;
    int culledBillboards = 0;
    /// UI images and text runs in the list, glyph quads built, UI draw batches (one per atlas switch).
    int uiQuads = 0;
    int textRuns = 0;
    int glyphs = 0;
    int uiBatches = 0;
    /// GL draw calls issued (0 for the null renderer).
    int drawCalls = 0;
};

}  // namespace engine
