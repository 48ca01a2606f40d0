#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int ShadowLayers = 4;

bool OnScreen(const UiRect& rect, glm::vec2 screen) {
    return rect.size.x > 0.0f && rect.size.y > 0.0f && rect.Overlaps({glm::vec2(0.0f), screen});
}

}  // namespace

void UiImage::SetFillAmount(float value) {
    fillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void UiImage::AppendDrawElements(const GraphicPlacement& placement, std::vector<UiElement>& out) const {
    glm::vec4 colour = DrawColour();
    colour.a *= placement.alpha;
    if (colour.a <= 0.0f || fillAmount <= 0.0f) return;
    const UiRect& rect = placement.screenRect;

    if (shape == ImageShape::SoftShadow) {
        // A blur from stacked, growing rounded rectangles of a fraction of the alpha each: the centre
        // reaches about the full alpha, the edge fades out over `softness`.
        const float blur = softness * placement.pixelsPerUnit;
        const float layerAlpha = 1.0f - std::pow(1.0f - colour.a, 1.0f / ShadowLayers);
        for (int i = 0; i < ShadowLayers; ++i) {
            const float grow = blur * (static_cast<float>(i) + 0.5f) / ShadowLayers - blur * 0.5f;
            UiRect layer{rect.min - grow, rect.size + 2.0f * grow};
            if (!OnScreen(layer, placement.screenSize)) continue;
            UiQuad quad;
            quad.position = layer.min;
            quad.size = layer.size;
            quad.colour = {glm::vec3(colour), layerAlpha};
            quad.shape = UiShape::RoundedRect;
            quad.radius = std::max(0.0f, radius * placement.pixelsPerUnit + grow);
            quad.fillAmount = 1.0f;
            out.emplace_back(quad);
        }
        return;
    }
    if (!OnScreen(rect, placement.screenSize)) return;

    UiQuad quad;
    quad.position = rect.min;
    quad.size = rect.size;
    quad.colour = colour;
    quad.radius = radius * placement.pixelsPerUnit;
    quad.fillAmount = fillAmount;
    quad.fillMethod = fillMethod;
    switch (shape) {
        case ImageShape::Rect:
            quad.shape = UiShape::Rect;
            break;
        case ImageShape::RoundedRect:
            quad.shape = UiShape::RoundedRect;
            break;
        case ImageShape::Circle:
            quad.shape = UiShape::Circle;
            break;
        case ImageShape::Panel:
            quad.shape = UiShape::Panel;
            break;
        case ImageShape::SoftShadow:
            break;
    }
    // A plain rectangle cut from the far edge is just a smaller rectangle; the renderer cuts from the
    // left and from the bottom only.
    if (shape == ImageShape::Rect && fillAmount < 1.0f) {
        if (fillMethod == FillMethod::Horizontal && fillOrigin == FillOrigin::Right) {
            quad.position.x += rect.size.x * (1.0f - fillAmount);
            quad.size.x *= fillAmount;
            quad.fillAmount = 1.0f;
        } else if (fillMethod == FillMethod::Vertical && fillOrigin == FillOrigin::Top) {
            quad.size.y *= fillAmount;  // screen y grows downwards: the top part stays
            quad.fillAmount = 1.0f;
        }
    }
    out.emplace_back(quad);
}

}  // namespace engine
