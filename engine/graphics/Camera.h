#pragma once
// The real camera: a perspective lens at its object's transform (looking along +Z, +Y up), the
// background and fog of the picture, and conversions between screen pixels and the world. The runner
// keeps its pixel size (and so its aspect) in step with the drawable. Main thread only.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraLens.h"
#include "engine/camera/Ray.h"
#include "engine/camera/Viewport.h"
#include "engine/core/Component.h"

namespace engine {

/// A camera the SceneRenderer can draw the scene through.
class Camera final : public Component {
public:
    /// Vertical field of view in degrees (0..180 exclusive).
    float fieldOfView = 60.0f;
    /// Clip planes in world units (0 < near < far).
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Background gradient (sRGB), top of the screen to bottom: what clears the picture.
    glm::vec3 backgroundTop{0.80f, 0.86f, 0.93f};
    glm::vec3 backgroundBottom{0.93f, 0.90f, 0.86f};
    /// Distance fog towards fogColour between fogStart and fogEnd (world units); off while end <= start.
    glm::vec3 fogColour{0.85f, 0.88f, 0.92f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    /// The camera tagged "MainCamera" that is active and enabled, else the first active and enabled camera
    /// of the current engine, or nullptr; among several, the one that became live first.
    static Camera* Main();

    /// The picture's size in pixels; sets the aspect. Sizes without area are ignored (minimised window).
    void SetPixelSize(glm::ivec2 size);
    glm::ivec2 PixelSize() const { return pixelSize; }
    /// Width over height of the picture.
    float Aspect() const;
    /// The lens: field of view, clip planes and the aspect of the pixel size.
    CameraLens Lens() const;
    /// Takes field of view and clip planes from `lens` (its aspect is ignored: the picture decides it).
    void SetLens(const CameraLens& lens);
    /// The whole picture, pixels from the bottom-left corner.
    Viewport PixelViewport() const;

    /// World to view space (OpenGL conventions), from the transform's world position and rotation.
    glm::mat4 ViewMatrix() const;
    /// View to clip space of the lens.
    glm::mat4 ProjectionMatrix() const;
    /// The ray from the near plane through `screen`, pixels from the bottom-left corner, y up.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    /// Pixels (x, y from the bottom-left corner) of `world` and, in z, its distance in front of the camera
    /// (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    ~Camera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 pixelSize{540, 960};
};

}  // namespace engine
