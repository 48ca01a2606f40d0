#pragma once
// UI list to triangles: every image becomes a quad (or a fan for radial fills) carrying its shape's
// parameters, so the fragment shader draws rounded corners and circles with anti-aliased edges;
// every glyph becomes a textured quad. Draw order is the list order.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "TextLayout.h"
#include "engine/render/FrameData.h"

namespace engine {

class Font;

/// One UI vertex in drawable pixels. `local` is the point relative to the shape's centre (so cut
/// fills keep the full shape's outline); glyph vertices carry atlas texel coordinates in `uv`.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 local{0.0f};
    glm::vec2 halfSize{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
    float radius = 0.0f;
    /// Edge blur width in pixels (1 for crisp anti-aliasing).
    float softness = 1.0f;
    /// 0: shape, 1: glyph.
    float kind = 0.0f;
    float padding = 0.0f;
};

/// A run of indices drawn with one atlas bound (`atlas` is the font bucket, -1 when only shapes).
struct UiBatch {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int atlas = -1;
};

/// Rebuilt every frame, keeping its buffers and the layout of each text run until the run's text, size,
/// weight, alignment or wrap width (or the font) changes: labels rarely change while layout is the
/// costliest part of the list. Main thread only.
class UiGeometry {
public:
    /// Builds the triangles of `ui`. Text needs `font` (glyphs are rasterised into its atlases);
    /// without one, text runs are counted and skipped.
    void Build(const std::vector<UiElement>& ui, Font* font);

    /// Triangles in list order, and the runs of them that share an atlas.
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<UiBatch>& Batches() const { return batches; }
    /// Images and text runs in the list (drawn or not), glyph quads built.
    int Quads() const { return quads; }
    int TextRuns() const { return textRuns; }
    int Glyphs() const { return glyphs; }

private:
    void AddQuad(const UiQuad& quad);
    void AddText(const TextRun& run, Font& font, std::size_t slot);
    const TextLayout& LayoutFor(const TextRun& run, Font& font, std::size_t slot);
    void AddShape(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius, float softness,
                  const UiQuad& fill, float clipTop = -1e30f);
    void UseAtlas(int atlas);

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    /// The layout of the n-th text run of the last lists, by position in the list (lists change little
    /// from frame to frame). Laid out with a stand-in colour so a fading label keeps its layout.
    struct CachedText {
        std::string text;
        TextStyle style;
        bool valid = false;
        TextLayout layout;
    };
    std::vector<CachedText> textCache;
    const Font* cachedFont = nullptr;
    int quads = 0;
    int textRuns = 0;
    int glyphs = 0;
};

}  // namespace engine
