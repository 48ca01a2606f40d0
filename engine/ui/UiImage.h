#pragma once
// A generated sprite on a canvas: a rectangle, a rounded rectangle, a circle, a soft shadow or a panel,
// in one colour, optionally cut by a fill amount (progress bars, radial check marks). Named UiImage
// because engine::Image is the renderer's pixel picture; content files call it "Image". Main thread only.
#include <cstdint>
#include "detail/Graphic.h"

namespace engine {

/// The generated sprite an image draws.
enum class ImageShape : std::uint8_t {
    Rect,
    /// Rectangle with corners of `radius`.
    RoundedRect,
    /// The largest circle inside the rectangle.
    Circle,
    /// A blurred rounded rectangle, `softness` wide at the edge: a drop shadow under a panel or button.
    SoftShadow,
    /// The renderer's panel: a rounded rectangle with a lip and its own drop shadow.
    Panel
};

/// The edge (or, radially, the clock position) a partial fill starts from.
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

/// A coloured generated shape.
class UiImage final : public Graphic {
public:
    /// White, a raycast target.
    UiImage() : Graphic(glm::vec4(1.0f), true) {}

    ImageShape Shape() const { return shape; }
    void SetShape(ImageShape value) { shape = value; }
    /// Corner radius, canvas units (rounded rectangle, soft shadow, panel).
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value > 0.0f ? value : 0.0f; }
    /// Blur width of a soft shadow, canvas units.
    float Softness() const { return softness; }
    void SetSoftness(float value) { softness = value > 0.0f ? value : 0.0f; }
    /// Visible part 0..1 (clamped; NaN counts as 0).
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    /// Horizontal fills start Left or Right, vertical ones Bottom or Top, radial ones (clockwise) at Top.
    /// Rectangles honour every origin; other shapes are cut from the renderer's origin (left, bottom, top).
    FillOrigin GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin value) { fillOrigin = value; }

    void AppendDrawElements(const GraphicPlacement& placement, std::vector<UiElement>& out) const override;

private:
    ImageShape shape = ImageShape::Rect;
    float radius = 0.0f;
    float softness = 24.0f;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
};

}  // namespace engine
