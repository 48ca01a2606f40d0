#pragma once
// A text label on a canvas: one string with rich-text <color=...> and <b> tags, a size in canvas units,
// a colour, an alignment inside its rectangle and optional wrapping at the rectangle's width. Preferred
// sizes are measured with the renderer's font metrics (headless). Not a raycast target unless asked, so
// labels never steal presses from the button they sit on. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "detail/Graphic.h"

namespace engine {

class Font;
class EventSystem;

/// Where the text block sits in the label's rectangle.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label.
class Text final : public Graphic {
public:
    /// Dark grey, centred, 36 units, not a raycast target.
    Text();

    /// UTF-8 text with optional rich-text tags; "\n" breaks lines.
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// Em size in canvas units (negative values become 0).
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value > 0.0f ? value : 0.0f; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    /// True wraps lines at the rectangle's width.
    bool Wrap() const { return wrap; }
    void SetWrap(bool value) { wrap = value; }
    /// Bold face for the whole label (<b> tags make parts bold).
    bool Bold() const { return bold; }
    void SetBold(bool value) { bold = value; }

    /// Width the text needs unwrapped, canvas units (0 when no font could be loaded).
    float PreferredWidth() const;
    /// Height the text needs, wrapped at the rectangle's width when Wrap() is set, canvas units.
    float PreferredHeight() const;
    /// Uses `font` for measuring instead of the EventSystem's (null: back to the EventSystem's).
    void SetFont(std::shared_ptr<Font> value) { font = std::move(value); }
    /// The font measurements use, or nullptr when none could be loaded.
    Font* MeasuringFont() const;

    void AppendDrawElements(const GraphicPlacement& placement, std::vector<UiElement>& out) const override;

private:
    // A text off screen is measured every frame to see whether it overflows into view; measuring lays the
    // text out, so the last block is kept with what it was measured for.
    struct MeasuredBlock {
        const Font* font = nullptr;
        std::string text;
        float size = -1.0f;
        float wrapWidth = -1.0f;
        bool bold = false;
        glm::vec2 block{0.0f};
    };
    glm::vec2 MeasureBlock(const Font& f, float size, float wrapWidth) const;
    /// A block at least as large as the one `f` lays the text out in at `size` without wrapping, from the
    /// kept measurement at another size; nothing when there is none to go by.
    std::optional<glm::vec2> UnwrappedBlockBound(const Font& f, float size) const;

    std::string text;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    bool bold = false;
    std::shared_ptr<Font> font;
    mutable std::weak_ptr<EventSystem> events;
    mutable MeasuredBlock measured;
};

}  // namespace engine
