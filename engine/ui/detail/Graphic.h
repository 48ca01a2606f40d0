#pragma once
// Base of what a canvas draws and raycasts against: images and text labels. A graphic draws its
// object's RectTransform (added at Awake when missing) in its colour multiplied by a tint that
// selectables (buttons, toggles) animate, and by the alpha of the canvas groups above it. Only
// graphics with raycastTarget set catch the pointer. Main thread only.
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/FrameData.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// Where and how a graphic is drawn this frame.
struct GraphicPlacement {
    /// The element's rectangle in screen pixels (origin top left), press scales applied.
    UiRect screenRect;
    /// Screen pixels per canvas unit along the element's axes (canvas scale times Transform scales).
    float pixelsPerUnit = 1.0f;
    /// Product of the canvas groups' alpha over the element.
    float alpha = 1.0f;
    /// Size of the screen in pixels.
    glm::vec2 screenSize{0.0f};
};

/// Something a canvas draws: colour, tint and raycast target.
class Graphic : public Component {
public:
    /// sRGB colour with straight alpha.
    glm::vec4 Colour() const { return colour; }
    void SetColour(const glm::vec4& value) { colour = value; }
    /// The colour's alpha alone.
    float Alpha() const { return colour.a; }
    void SetAlpha(float value) { colour.a = value; }
    /// Multiplied into the colour when drawn; set by selectables for their colour transitions.
    glm::vec4 Tint() const { return tint; }
    void SetTint(const glm::vec4& value) { tint = value; }
    /// Colour times tint, before canvas groups.
    glm::vec4 DrawColour() const { return colour * tint; }
    /// True when the graphic catches (and blocks) the pointer.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// The RectTransform on the graphic's object (added at Awake when missing).
    RectTransform& GetRectTransform() const;

    /// Appends what this graphic draws at `placement` to `out`, in drawing order.
    virtual void AppendDrawElements(const GraphicPlacement& placement, std::vector<UiElement>& out) const = 0;

protected:
    /// `raycastByDefault`: the initial raycastTarget.
    Graphic(glm::vec4 colour, bool raycastByDefault) : colour(colour), raycastTarget(raycastByDefault) {}
    void Awake() override;

private:
    glm::vec4 colour;
    glm::vec4 tint{1.0f};
    bool raycastTarget;
    mutable std::weak_ptr<RectTransform> rect;
};

}  // namespace engine
