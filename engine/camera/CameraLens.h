#pragma once
// The optical settings of a camera: vertical field of view, clip planes and aspect ratio.
#include <glm/mat4x4.hpp>

namespace engine {

/// Perspective lens of a real or virtual camera.
struct CameraLens {
    float fieldOfView = 60.0f;    ///< vertical, degrees (0..180 exclusive)
    float nearClip = 0.3f;        ///< world units, > 0
    float farClip = 1000.0f;      ///< world units, > nearClip
    float aspect = 9.0f / 16.0f;  ///< width / height of the viewport (portrait phone by default)

    /// OpenGL-style projection (clip depth -1..1) for a camera looking down view-space -Z.
    glm::mat4 ProjectionMatrix() const;
    /// Blend of two lenses, `t` 0 (a) .. 1 (b).
    static CameraLens Lerp(const CameraLens& a, const CameraLens& b, float t);

    bool operator==(const CameraLens&) const = default;
};

}  // namespace engine
