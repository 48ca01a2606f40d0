#pragma once
// Camera conventions and screen/world conversions.
//
// A camera looks along its local +Z (the forward of a Transform), with +Y up and +X to the right of the
// picture. ViewMatrix turns that into the usual OpenGL view space (looking down -Z) by mirroring Z, so the
// projection from CameraLens applies unchanged. Screen points are pixels from the bottom-left corner, y up.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Ray.h"
#include "engine/camera/Viewport.h"

namespace engine {

/// View matrix of a camera at `position` with `rotation` (looking along rotation * +Z).
glm::mat4 ViewMatrix(glm::vec3 position, const glm::quat& rotation);

/// The rotation that looks along `direction` with `up` as near to up as possible (+Z onto `direction`).
/// Returns `fallback` when `direction` is (almost) zero.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = {0.0f, 1.0f, 0.0f},
                       const glm::quat& fallback = {1.0f, 0.0f, 0.0f, 0.0f});

/// The ray from the near plane through `screen` (pixels). Works with any invertible view and projection.
/// Throws std::invalid_argument for a viewport without area.
Ray ScreenPointToRay(glm::vec2 screen, const Viewport& viewport, const glm::mat4& view,
                     const glm::mat4& projection);

/// Pixels (x, y) of `world` on the screen and, in z, its distance in front of the camera in world units
/// (negative behind the camera, where x and y mean nothing).
glm::vec3 WorldToScreenPoint(glm::vec3 world, const Viewport& viewport, const glm::mat4& view,
                             const glm::mat4& projection);

}  // namespace engine
