/*
 * Turns a drag into a single throw. The press casts a ray and remembers the hit object's body and
 * pickable. The release converts the drag's length and duration into a camera-space force, rotates
 * it into world space, applies it and tells the pickable it was thrown. The picked flag links the
 * two handlers: a release without a successful pick does nothing.
 */
#include "game/Gameplay/ObjectThrowHandler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/Gameplay/detail/ThrowPoint.h"

namespace game {

float ObjectThrowHandler::DpiScale(float dotsPerInch) {
    // A 320 dpi screen gives 3.2. Dividing drag force by density is not what happens here: a
    // denser screen raises the factor.
    return dotsPerInch == 0.0f ? 2.13f : dotsPerInch / 100.0f;
}

glm::vec3 ObjectThrowHandler::CameraSpaceForce(const ObjectThrowHandlerSettings& s, glm::vec2 overallDelta,
                                               float duration, float dotsPerInch) {
    const float scale = DpiScale(dotsPerInch);
    // Clamping comes after scaling, so the limits are in force units: 200 pixels at a factor of
    // 0.5 and a scale of 2 make 200 before the clamp.
    const float x = std::clamp(overallDelta.x * s.xThrowForce * scale, s.xThrowClampMin, s.xThrowClampMax);
    const float y = std::clamp(overallDelta.y * s.yThrowForce * scale, s.yThrowClampMin, s.yThrowClampMax);
    // A press and release within one frame has no duration: the quickest flick, the strongest push (and
    // no 0 ÷ 0 when the forward force is zero).
    const float forward = duration > 0.0f
                              ? s.zThrowForce / duration
                              : (s.zThrowForce > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
    // A quicker flick pushes harder: a force of 30 over 0.5 s gives 60. The infinite value of an
    // instant flick ends up at the maximum.
    const float z = std::clamp(forward, s.zThrowClampMin, s.zThrowClampMax);
    return {x, y, z};
}

void ObjectThrowHandler::Start() {
    mainCamera = engine::Camera::Main();
    // Settings are required and their absence throws, while a missing input provider only turns
    // throwing off.
    if (!settings)
        throw std::logic_error(
            "ObjectThrowHandler was not injected: register it with the component injectors");
    if (!inputProvider) {
        engine::Log::Warning(
            "<color=yellow>ObjectThrowHandler: no input provider is bound; throwing is off</color>");
        return;
    }
    dragStart = inputProvider->OnDragStart([this](const orvane::DragInfo& drag) { OnDragStart(drag); });
    dragMove = inputProvider->OnDrag([](const orvane::DragInfo&) {});
    dragEnd = inputProvider->OnDragEnd([this](const orvane::DragInfo& drag) { OnDragEnd(drag); });
}

void ObjectThrowHandler::OnDestroy() {
    dragStart.Reset();
    dragMove.Reset();
    dragEnd.Reset();
}

void ObjectThrowHandler::OnDragStart(const orvane::DragInfo& drag) {
    engine::Log::Info("On Drag Start");
    timeStart = GetGameObject().GetEngine().GetTime().ScaledTime();
    // Start may have run before a main camera existed, so the lookup is repeated here.
    if (!mainCamera) mainCamera = engine::Camera::Main();
    if (!mainCamera) return;
    // Drags are measured from the top-left corner, the camera's screen points from the bottom-left one.
    const glm::vec2 at = drag.CurrentPosition();
    // On a view 1920 pixels high, a press at y 300 from the top becomes 1620 from the bottom.
    const engine::Ray ray =
        mainCamera->ScreenPointToRay({at.x, static_cast<float>(mainCamera->PixelSize().y) - at.y});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::Infinity,
                                  settings->throwableMask)) {
        return;
    }
    auto& object = hit.collider->GetGameObject();
    engine::Log::Info("Raycast hit " + object.Name());
    isObjectPicked = true;
    auto* body = object.GetComponent<engine::Rigidbody>();
    auto* picked = object.GetComponent<Pickable>();
    // Weak references, because the object can be destroyed between press and release.
    pickedObjectRigidbody = body ? engine::WeakFrom(*body) : std::weak_ptr<engine::Rigidbody>();
    pickable = picked ? engine::WeakFrom(*picked) : std::weak_ptr<Pickable>();
}

void ObjectThrowHandler::OnDragEnd(const orvane::DragInfo& drag) {
    if (!isObjectPicked) return;
    // Cleared before the checks, so every early return below still ends the pick.
    isObjectPicked = false;
    auto picked = pickable.lock();
    auto body = pickedObjectRigidbody.lock();
    if (!picked || !body || picked->IsDestroyRequested() || body->IsDestroyRequested()) {
        // Content defect (a throwable layer object without Pickable or Rigidbody) or an object gone since
        // the press: nothing to throw.
        if (!picked || !body) {
            engine::Log::Error(
                "<color=red>ObjectThrowHandler: the picked object has no Pickable or Rigidbody</color>");
        }
        return;
    }
    // A thrown object can still be hit by the ray until it vanishes, so a second throw is refused
    // here.
    if (picked->Thrown()) return;

    timeFinished = GetGameObject().GetEngine().GetTime().ScaledTime();
    const float duration = static_cast<float>(timeFinished - timeStart);
    const float dpi = screenDpi ? screenDpi->dotsPerInch : 0.0f;
    // An upward flick (screen y shrinking) pushes up.
    const glm::vec2 delta{drag.OverallDelta().x, -drag.OverallDelta().y};
    const glm::vec3 local = CameraSpaceForce(*settings, delta, duration, dpi);
    const glm::quat rotation =
        mainCamera ? mainCamera->GetTransform().WorldRotation() : glm::quat(1, 0, 0, 0);
    // The clamps apply along the camera's axes, so the rotation has to come after them.
    const glm::vec3 force = rotation * local;
    engine::Log::Info(fmt::format("({:.2f}, {:.2f}, {:.2f})", force.x, force.y, force.z));
    const glm::vec3 point = detail::ThrowPoint(body->WorldCenterOfMass(), random);
    body->AddForceAtPosition(force, point);
    // Marks the object thrown, which makes later releases on it stop at the Thrown check, and
    // starts its vanish countdown.
    if (auto* own = body->GetGameObject().GetComponent<Pickable>()) own->ThrowFinished();
    pickedObjectRigidbody.reset();
}

}  // namespace game
