/*
 * Keeps enabled cameras in a live list, from which Main() picks one, and derives the matrices and
 * pixel conversions from the lens fields, pixelSize and the object's transform. No result is
 * stored here, so a change to any of those shows in the next call. Both screen conversions take
 * the same viewport and matrices, so they describe the same picture.
 */
#include "engine/graphics/Camera.h"

#include "engine/camera/CameraMath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    Camera* first = nullptr;
    // Asked for many times a frame (picking, aiming, drawing): the live cameras are listed, not searched for.
    for (Camera* camera : LiveList<Camera>::All()) {
        if (!LiveList<Camera>::IsOf(*camera, *engine) || !camera->IsActiveAndEnabled()) continue;
        // A tagged camera wins at once; an untagged one is only remembered, because a tagged one
        // may come later in the list.
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

void Camera::OnEnable() {
    LiveList<Camera>::Add(this);
}

void Camera::OnDisable() {
    LiveList<Camera>::Remove(this);
}

Camera::~Camera() {
    // Covers destruction without a preceding OnDisable: Main() dereferences the listed pointers,
    // so none may outlive its camera.
    LiveList<Camera>::Remove(this);
}

void Camera::SetPixelSize(glm::ivec2 size) {
    // Keeps both sides positive, so Aspect() never divides by zero; the initial 540 by 960 gives
    // 0.5625.
    if (size.x > 0 && size.y > 0) pixelSize = size;
}

float Camera::Aspect() const {
    return static_cast<float>(pixelSize.x) / static_cast<float>(pixelSize.y);
}

CameraLens Camera::Lens() const {
    return {fieldOfView, nearClip, farClip, Aspect()};
}

void Camera::SetLens(const CameraLens& lens) {
    fieldOfView = lens.fieldOfView;
    nearClip = lens.nearClip;
    farClip = lens.farClip;
}

Viewport Camera::PixelViewport() const {
    return {0.0f, 0.0f, static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y)};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return engine::ViewMatrix(t.WorldPosition(), t.WorldRotation());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return Lens().ProjectionMatrix();
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return engine::ScreenPointToRay(screen, PixelViewport(), ViewMatrix(), ProjectionMatrix());
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return engine::WorldToScreenPoint(world, PixelViewport(), ViewMatrix(), ProjectionMatrix());
}

}  // namespace engine
