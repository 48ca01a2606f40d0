#include "engine/graphics/Camera.h"

#include "engine/camera/CameraMath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    // Asked for many times a frame (picking, aiming, rendering): the tagged camera found is kept for the rest of
    // the frame while it stays live and tagged.
    struct Found {
        const Engine* engine = nullptr;
        int64_t frame = -1;
        std::weak_ptr<Camera> camera;
    };
    static Found found;
    const int64_t frame = engine->GetTime().FrameCount();
    if (found.engine == engine && found.frame == frame) {
        if (auto camera = found.camera.lock();
            camera && !camera->IsDestroyed() && camera->IsActiveAndEnabled() &&
            camera->GetGameObject().CompareTag("MainCamera"))
            return camera.get();
    }
    Camera* first = nullptr;
    for (Camera* camera : engine->GetScenes().FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            found = Found{engine, frame, WeakFrom(*camera)};
            return camera;
        }
        if (first == nullptr) first = camera;
    }
    return first;
}

void Camera::SetPixelSize(glm::ivec2 size) {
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
