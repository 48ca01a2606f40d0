#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

TextAlign Horizontal(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

TextVAlign Vertical(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return TextVAlign::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextVAlign::Bottom;
        default:
            return TextVAlign::Middle;
    }
}

}  // namespace

Text::Text() : Graphic(glm::vec4(0.196f, 0.196f, 0.196f, 1.0f), false) {}

Font* Text::MeasuringFont() const {
    if (font) return font.get();
    auto system = events.lock();
    if (!system || system->IsDestroyed()) {
        EventSystem& found = EventSystem::Get(GetGameObject().GetEngine());
        events = WeakFrom(found);
        return found.GetFont();
    }
    return system->GetFont();
}

float Text::PreferredWidth() const {
    if (text.empty()) return 0.0f;
    const Font* f = MeasuringFont();
    return f != nullptr ? f->Measure(text, fontSize, bold).x : 0.0f;
}

float Text::PreferredHeight() const {
    if (text.empty()) return 0.0f;
    const Font* f = MeasuringFont();
    if (f == nullptr) return 0.0f;
    const float wrapWidth = wrap ? GetRectTransform().Size().x : 0.0f;
    return f->Measure(text, fontSize, bold, wrapWidth).y;
}

glm::vec2 Text::MeasureBlock(const Font& f, float size, float wrapWidth) const {
    if (measured.font != &f || measured.size != size || measured.wrapWidth != wrapWidth ||
        measured.bold != bold || measured.text != text) {
        measured.block = f.Measure(text, size, bold, wrapWidth);
        measured.font = &f;
        measured.text = text;
        measured.size = size;
        measured.wrapWidth = wrapWidth;
        measured.bold = bold;
    }
    return measured.block;
}

std::optional<glm::vec2> Text::UnwrappedBlockBound(const Font& f, float size) const {
    if (measured.font != &f || measured.wrapWidth != 0.0f || measured.bold != bold ||
        !(measured.size > 0.0f) || measured.text != text)
        return std::nullopt;
    // Unwrapped, every advance, kern and line height is the font's units times one scale that is
    // proportional to the size, so the block only grows or shrinks with it. The margin is far beyond what
    // float rounding can move it.
    return measured.block * (size / measured.size) * 1.001f + glm::vec2(1.0f);
}

void Text::AppendDrawElements(const GraphicPlacement& placement, std::vector<UiElement>& out) const {
    if (text.empty()) return;
    glm::vec4 colour = DrawColour();
    colour.a *= placement.alpha;
    const float size = fontSize * placement.pixelsPerUnit;
    if (colour.a <= 0.0f || size <= 0.0f) return;
    const UiRect& rect = placement.screenRect;

    TextRun run;
    run.size = size;
    run.colour = colour;
    run.bold = bold;
    run.align = Horizontal(alignment);
    run.vAlign = Vertical(alignment);
    run.wrapWidth = wrap ? rect.size.x : 0.0f;
    run.position.x = run.align == TextAlign::Left    ? rect.min.x
                     : run.align == TextAlign::Right ? rect.min.x + rect.size.x
                                                     : rect.min.x + rect.size.x * 0.5f;
    run.position.y = run.vAlign == TextVAlign::Top      ? rect.min.y
                     : run.vAlign == TextVAlign::Bottom ? rect.min.y + rect.size.y
                                                        : rect.min.y + rect.size.y * 0.5f;

    const UiRect screen{glm::vec2(0.0f), placement.screenSize};
    if (!rect.Overlaps(screen)) {
        // Text may overflow its rectangle: leave it out only when the laid-out block is off screen too.
        const Font* f = MeasuringFont();
        if (f == nullptr) return;
        const auto onScreen = [&](glm::vec2 block) {
            glm::vec2 min = run.position;
            if (run.align == TextAlign::Center) min.x -= block.x * 0.5f;
            if (run.align == TextAlign::Right) min.x -= block.x;
            if (run.vAlign == TextVAlign::Middle) min.y -= block.y * 0.5f;
            if (run.vAlign == TextVAlign::Bottom) min.y -= block.y;
            return UiRect{min, block}.Overlaps(screen);
        };
        // A larger block anchored the same way covers the laid-out one: when even that is off screen, the
        // text need not be laid out again at a new size (a resized screen scales every label).
        if (run.wrapWidth == 0.0f) {
            if (const auto bound = UnwrappedBlockBound(*f, size); bound && !onScreen(*bound)) return;
        }
        if (!onScreen(MeasureBlock(*f, size, run.wrapWidth))) return;
    }
    run.text = text;
    out.emplace_back(std::move(run));
}

}  // namespace engine
