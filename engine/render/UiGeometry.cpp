/*
 * Turns a frame's UI elements into one list of vertices and indices, cut into batches that use at
 * most one font atlas. Build takes the elements in order, so later ones land on top, sending quads
 * through AddQuad to AddShape and text through AddText. Both call UseAtlas before adding indices,
 * because a new batch starts at the current end of the index list. Batch lengths are worked out
 * once all geometry is in. Text layouts are kept between builds, by the run's place among the text
 * runs, until the font changes.
 */
#include "engine/render/detail/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Font.h"

namespace engine {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
/// The colour cached layouts are made with: no markup colour is negative, so glyphs that show it take the
/// run's own colour when drawn.
constexpr glm::vec4 RunColour{-1.0f};

float Fill(float amount) {
    if (!(amount > 0.0f)) {
        return 0.0f;  // NaN included
    }
    return std::min(amount, 1.0f);
}

/// Angle of a direction measured clockwise from 12 o'clock on screen (y down), 0..2pi.
float ClockAngle(glm::vec2 d) {
    // Swapping the arguments and negating y puts zero at the top and makes angles grow clockwise:
    // right (1, 0) gives pi/2, and left (-1, 0) gives -pi/2, which wraps to 3*pi/2.
    float a = std::atan2(d.x, -d.y);
    if (a < 0.0f) {
        a += TwoPi;
    }
    return a;
}

/// Where the ray from `centre` at clock angle `angle` leaves the box of half extents `half`.
glm::vec2 RayToBox(glm::vec2 centre, glm::vec2 half, float angle) {
    const glm::vec2 d{std::sin(angle), -std::cos(angle)};
    // The nearer of the two sides the ray heads for decides the distance. A nearly zero component
    // never reaches its side and would divide by almost nothing, so it is left out: half extents
    // (10, 5) at angle pi/2 give t = 10.
    float t = 1e30f;
    if (std::abs(d.x) > 1e-7f) {
        t = std::min(t, half.x / std::abs(d.x));
    }
    if (std::abs(d.y) > 1e-7f) {
        t = std::min(t, half.y / std::abs(d.y));
    }
    return centre + d * t;
}

}  // namespace

void UiGeometry::Build(const std::vector<UiElement>& ui, Font* font) {
    vertices.clear();
    indices.clear();
    batches.clear();
    quads = textRuns = glyphs = 0;
    if (font != cachedFont) {
        textCache.clear();
        cachedFont = font;
    }
    for (const UiElement& element : ui) {
        if (const auto* quad = std::get_if<UiQuad>(&element)) {
            AddQuad(*quad);
        } else if (const auto* run = std::get_if<TextRun>(&element)) {
            if (font != nullptr) {
                AddText(*run, *font, static_cast<std::size_t>(textRuns));
            }
            // Runs that draw nothing count too, so the cache slots of the runs after them don't
            // shift when one turns empty or transparent.
            ++textRuns;
        }
    }
    for (std::size_t i = 0; i < batches.size(); ++i) {
        // A batch ends where the next begins: starts of 0, 6 and 30 in a list of 42 indices give
        // lengths 6, 24 and 12.
        const std::uint32_t end =
            i + 1 < batches.size() ? batches[i + 1].firstIndex : static_cast<std::uint32_t>(indices.size());
        batches[i].indexCount = end - batches[i].firstIndex;
    }
    // A batch can stay empty when its text has no drawable glyph. It goes only now, since the
    // lengths above are measured from neighbouring starts.
    std::erase_if(batches, [](const UiBatch& b) { return b.indexCount == 0; });
}

void UiGeometry::UseAtlas(int atlas) {
    const auto first = static_cast<std::uint32_t>(indices.size());
    if (batches.empty()) {
        batches.push_back({first, 0, atlas});
        return;
    }
    // Shapes ignore the bound atlas, so they join any batch; only a different atlas starts a new one.
    if (atlas < 0 || batches.back().atlas == atlas) {
        return;
    }
    // A batch holding only shapes adopts the first atlas asked for. Shape, text in atlas 2, shape,
    // text in atlas 3 makes two batches, split just before the last text.
    if (batches.back().atlas < 0) {
        batches.back().atlas = atlas;
        return;
    }
    batches.push_back({first, 0, atlas});
}

void UiGeometry::AddQuad(const UiQuad& quad) {
    ++quads;
    const float fill = Fill(quad.fillAmount);
    if (fill <= 0.0f || quad.size.x <= 0.0f || quad.size.y <= 0.0f || quad.colour.a <= 0.0f) {
        return;
    }
    UseAtlas(-1);
    glm::vec2 min = quad.position;
    glm::vec2 max = quad.position + quad.size;
    const glm::vec2 half = quad.size * 0.5f;
    const float shortest = std::min(half.x, half.y);
    UiQuad cut = quad;
    cut.fillAmount = fill;
    switch (quad.shape) {
        case UiShape::Rect:
            AddShape(min, max, quad.colour, 0.0f, 1.0f, cut);
            break;
        case UiShape::RoundedRect:
            AddShape(min, max, quad.colour, std::clamp(quad.radius, 0.0f, shortest), 1.0f, cut);
            break;
        case UiShape::Circle: {
            // The circle is centred in the quad and fits its shorter side: a 100x60 quad gets
            // radius 30.
            const glm::vec2 centre = (min + max) * 0.5f;
            AddShape(centre - shortest, centre + shortest, quad.colour, shortest, 1.0f, cut);
            break;
        }
        case UiShape::Panel: {
            const float radius = std::clamp(quad.radius, 0.0f, shortest);
            // Lip and blur grow with the panel's height within limits: 100 high gives a lip of 5,
            // a blur of 12 and a shadow drop of 9.2. The order is shadow, lip, face, so that each
            // covers the one before.
            const float lip = std::clamp(quad.size.y * 0.05f, 3.0f, 10.0f);
            const float blur = std::clamp(quad.size.y * 0.12f, 6.0f, 28.0f);
            const glm::vec2 drop{0.0f, lip + blur * 0.35f};
            // Shadow and lip only show below the face, so their upper halves are not drawn at all:
            // on a software rasteriser the hidden pixels of big panels cost as much as visible ones.
            const float faceMiddle = (min.y + max.y) * 0.5f;
            AddShape(min + drop, max + drop, {0.10f, 0.10f, 0.22f, 0.22f * quad.colour.a},
                     radius + blur * 0.25f, blur, cut, faceMiddle);
            const glm::vec4 lipColour{glm::vec3(quad.colour) * 0.78f, quad.colour.a};
            AddShape(min + glm::vec2(0.0f, lip), max + glm::vec2(0.0f, lip), lipColour, radius, 1.0f, cut,
                     faceMiddle);
            AddShape(min, max, quad.colour, radius, 1.0f, cut);
            break;
        }
    }
}

void UiGeometry::AddShape(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius, float softness,
                          const UiQuad& fill, float clipTop) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // Room outside the outline for the anti-aliased (or blurred) edge.
    const float margin = softness * 0.5f + 1.0f;
    glm::vec2 lo = min - margin;
    glm::vec2 hi = max + margin;
    const float amount = fill.fillAmount;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    auto vertex = [&](glm::vec2 p) {
        UiVertex v;
        v.position = p;
        // Position and half extents refer to the whole shape even when a partial fill trims the
        // polygon, so the cut does not alter the outline the vertices describe.
        v.local = p - centre;
        v.halfSize = half;
        v.colour = colour;
        v.radius = radius;
        v.softness = softness;
        vertices.push_back(v);
    };

    // A clockwise fan around the centre: the point at 12 o'clock, each corner the sweep has
    // passed, then the point where it stops. On a square at amount 0.5 the sweep ends at pi, past
    // the two right-hand corners, which makes five vertices and three triangles.
    if (fill.fillMethod == FillMethod::Radial360 && amount < 1.0f) {
        const glm::vec2 box = (hi - lo) * 0.5f;
        const float end = amount * TwoPi;
        vertex(centre);
        vertex(RayToBox(centre, box, 0.0f));
        const std::array<glm::vec2, 4> corners{glm::vec2{box.x, -box.y}, glm::vec2{box.x, box.y},
                                               glm::vec2{-box.x, box.y}, glm::vec2{-box.x, -box.y}};
        for (const glm::vec2& corner : corners) {
            if (ClockAngle(corner) < end) {
                vertex(centre + corner);
            }
        }
        vertex(RayToBox(centre, box, end));
        const auto count = static_cast<std::uint32_t>(vertices.size()) - base;
        for (std::uint32_t k = 1; k + 1 < count; ++k) {
            indices.insert(indices.end(), {base, base + k, base + k + 1});
        }
        return;
    }
    if (amount < 1.0f) {
        if (fill.fillMethod == FillMethod::Horizontal) {
            // The cut is measured on the outline, not on the margin: a bar from 0 to 200 at 0.25
            // stops at exactly 50, while its uncut sides keep their soft edge.
            hi.x = min.x + (max.x - min.x) * amount;
        }
        if (fill.fillMethod == FillMethod::Vertical) {
            // With y pointing down, raising the top edge from max.y makes the fill grow upwards
            // from the bottom.
            lo.y = max.y - (max.y - min.y) * amount;
        }
    }
    lo.y = std::max(lo.y, clipTop);
    if (lo.y >= hi.y) {
        return;
    }
    vertex(lo);
    vertex({hi.x, lo.y});
    vertex(hi);
    vertex({lo.x, hi.y});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Position and colour are not compared, so a run that only moves or fades reuses its layout. The
// returned reference points into the cache, and a later call that grows the cache may invalidate
// it.
const TextLayout& UiGeometry::LayoutFor(const TextRun& run, Font& font, std::size_t slot) {
    if (slot >= textCache.size()) {
        textCache.resize(slot + 1);
    }
    CachedText& cached = textCache[slot];
    TextStyle style;
    style.size = run.size;
    style.bold = run.bold;
    style.colour = RunColour;
    style.align = run.align;
    style.vAlign = run.vAlign;
    style.wrapWidth = run.wrapWidth;
    if (cached.valid && cached.text == run.text && cached.style == style) {
        return cached.layout;
    }
    cached.layout = font.Layout(run.text, style);
    cached.text = run.text;
    cached.style = style;
    cached.valid = true;
    return cached.layout;
}

void UiGeometry::AddText(const TextRun& run, Font& font, std::size_t slot) {
    if (run.text.empty() || run.size <= 0.0f || run.colour.a <= 0.0f) {
        return;
    }
    const TextLayout& layout = LayoutFor(run, font, slot);
    const int bucket = Font::BucketFor(run.size);
    // Glyphs are stored at the bucket's size and scaled to the run's: size 30 from a bucket of 40
    // would give 0.75.
    const float k = run.size / Font::BucketSizes[static_cast<std::size_t>(bucket)];
    UseAtlas(bucket);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph g = font.Glyph(bucket, placed.bold, placed.codepoint);
        // Pen positions come from the layout, so skipping a glyph with nothing to draw does not
        // shift those after it.
        if (!g.present || g.width == 0) {
            continue;
        }
        // Baselines on whole pixels keep small text from smearing across two rows.
        const float baseline = std::round(run.position.y + placed.pen.y);
        const glm::vec2 p0{run.position.x + placed.pen.x + g.offsetX * k, baseline + g.offsetY * k};
        const glm::vec2 p1 = p0 + glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height)) * k;
        // Texture coordinates are in atlas pixels and stay unscaled; only the screen corners are
        // multiplied by k.
        const glm::vec2 t0{static_cast<float>(g.x), static_cast<float>(g.y)};
        const glm::vec2 t1 = t0 + glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height));
        const auto base = static_cast<std::uint32_t>(vertices.size());
        auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
            UiVertex v;
            v.position = p;
            v.uv = uv;
            v.colour = placed.colour == RunColour ? run.colour : placed.colour;
            v.kind = 1.0f;
            vertices.push_back(v);
        };
        vertex(p0, t0);
        vertex({p1.x, p0.y}, {t1.x, t0.y});
        vertex(p1, t1);
        vertex({p0.x, p1.y}, {t0.x, t1.y});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++glyphs;
    }
}

}  // namespace engine
