#pragma once
// Everything one frame shows, as plain values: the renderer keeps nothing of it between frames
// (meshes come from the MeshLibrary by id). Positions are world units unless a field says pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "detail/MeshData.h"
#include "engine/render/Material.h"

namespace engine {

/// The viewpoint: view and projection matrices (OpenGL clip conventions) and the eye position.
struct CameraData {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
};

/// The key light. `direction` points from the light into the scene (need not be unit length).
struct DirectionalLight {
    glm::vec3 direction{-0.5f, -1.0f, -0.4f};
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
};

/// Hemispheric ambient: `sky` lights surfaces facing up, `ground` those facing down (sRGB).
struct AmbientLight {
    glm::vec3 sky{0.62f, 0.68f, 0.80f};
    glm::vec3 ground{0.42f, 0.40f, 0.42f};
    float intensity = 0.55f;
};

/// One mesh instance. Shadow casters get a soft blob on the ground below them.
struct DrawItem {
    MeshId mesh;
    Material material;
    glm::mat4 model{1.0f};
    bool shadow = false;
    /// World y of the ground the blob lies on; without it the blob sits at the item's lowest point.
    std::optional<float> shadowGround;
};

/// Procedural sprite shapes for particles.
enum class SpriteShape : std::uint8_t { SoftCircle, Star, Confetti, LetterZ };

/// A camera-facing particle, drawn in the transparent pass sorted back to front.
struct Billboard {
    glm::vec3 position{0.0f};
    /// Full width in world units.
    float size = 0.1f;
    /// sRGB colour, alpha fades the sprite.
    glm::vec4 colour{1.0f};
    /// Radians, counter-clockwise on screen.
    float rotation = 0.0f;
    SpriteShape shape = SpriteShape::SoftCircle;
};

/// UI image shapes. Panel is a rounded rectangle with a lip and a soft drop shadow; its corner
/// radius stays in pixels however the panel is stretched.
enum class UiShape : std::uint8_t { Rect, RoundedRect, Panel, Circle };

/// How a partly filled image is cut: horizontal from the left, vertical from the bottom,
/// radial clockwise from 12 o'clock.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

/// A UI image in drawable pixels (origin top left, y down).
struct UiQuad {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    /// sRGB colour, alpha blends.
    glm::vec4 colour{1.0f};
    UiShape shape = UiShape::Rect;
    /// Corner radius in pixels (rounded rect, panel); circles use half the smaller side.
    float radius = 0.0f;
    /// Visible part 0..1, cut as `fillMethod` says.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
};

/// Which edge of each line the anchor's x is: left edge, centre or right edge.
enum class TextAlign : std::uint8_t { Left, Center, Right };
/// Which part of the text block the anchor's y is.
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };

/// A text label. Rich-text tags (<color=...>, <b>) style parts of it; "\n" breaks lines.
struct TextRun {
    std::string text;
    /// Anchor in drawable pixels: `align` says whether it is the left edge, centre or right edge of
    /// each line, `vAlign` whether it is the top, middle or bottom of the block.
    glm::vec2 position{0.0f};
    /// Em size in pixels.
    float size = 32.0f;
    glm::vec4 colour{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool bold = false;
    /// Lines wrap at this width in pixels; 0 never wraps.
    float wrapWidth = 0.0f;
};

/// One UI list entry; the list is drawn in order, later entries on top.
using UiElement = std::variant<UiQuad, TextRun>;

/// One frame's description.
struct FrameData {
    CameraData camera;
    DirectionalLight light;
    AmbientLight ambient;
    /// Background gradient (sRGB), top of the screen to bottom.
    glm::vec3 backgroundTop{0.80f, 0.86f, 0.93f};
    glm::vec3 backgroundBottom{0.93f, 0.90f, 0.86f};
    /// Blob shadow colour (sRGB); alpha is the darkness right under a grounded caster.
    glm::vec4 shadowColour{0.20f, 0.21f, 0.32f, 0.42f};
    /// Distance fog towards `fogColour` between fogStart and fogEnd; off while fogEnd <= fogStart.
    glm::vec3 fogColour{0.85f, 0.88f, 0.92f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<UiElement> ui;
};

}  // namespace engine
