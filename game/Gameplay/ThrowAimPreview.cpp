/*
 * Previews a throw while a pickable is held. Drag input only stores the swipe; LateUpdate() then
 * poses the model and lays the dots along a simulated flight, asking the handler for the same
 * force it would use. The model's own pose is saved at the first frame of a hold and put back by
 * Restore() when the hold ends, the throw happens or this component is destroyed.
 */
#include "game/Gameplay/ThrowAimPreview.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/detail/Scaler.h"

namespace game {

namespace {

// Seconds of flight the arc shows at most, and the dots' spacing along it in physics steps.
constexpr float ArcSeconds = 1.4f;
// Pixels of swipe at which the lean is full.
constexpr float FullLeanPixels = 220.0f;

}  // namespace

void ThrowAimPreview::Start() {
    handler = GetGameObject().GetComponent<ObjectThrowHandler>();
    // Without input no dots are made and the swipe stays zero.
    if (!inputProvider) return;
    dragMove =
        inputProvider->OnDrag([this](const orvane::DragInfo& drag) { overallDelta = drag.OverallDelta(); });
    dragEnd = inputProvider->OnDragEnd([this](const orvane::DragInfo&) {
        // Cleared so that the next pickable starts upright instead of taking over this swipe's
        // lean.
        overallDelta = glm::vec2(0.0f);
        Restore();
        Hide();
    });
    for (int i = 0; i < dots; ++i) {
        auto dot = engine::GameObject::Create("AimDot");
        dot->GetTransform().SetParent(&GetTransform(), false);
        auto& renderer = dot->AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(engine::MeshDesc::Sphere(dotRadius, 10, 6));
        // Faint: it hints, the flight itself is the answer.
        renderer.material.colour = {0.96f, 0.95f, 0.91f, 0.55f};
        renderer.material.gloss = 0.0f;
        dot->SetActive(false);
        dotObjects.push_back(std::move(dot));
    }
}

void ThrowAimPreview::OnDestroy() {
    dragMove.Reset();
    dragEnd.Reset();
    Restore();
}

void ThrowAimPreview::LateUpdate() {
    Pickable* picked = handler ? handler->PickedPickable() : nullptr;
    // A thrown pickable may still be the handler's picked one, so its state is checked too.
    if (!picked || picked->Thrown() || picked->IsDestroyRequested()) {
        Restore();
        Hide();
        return;
    }
    ShowFor(*picked);
}

void ThrowAimPreview::ShowFor(Pickable& pickable) {
    auto* camera = engine::Camera::Main();
    auto* body = pickable.GetGameObject().GetComponent<engine::Rigidbody>();
    const auto* settings = handler->Settings();
    if (!camera || !body || !settings) return;
    auto& engineTime = GetGameObject().GetEngine().GetTime();

    // The lift and the lean move the model, never the body the physics owns.
    engine::Transform* shown =
        pickable.scaler && pickable.scaler->scalable ? pickable.scaler->scalable : nullptr;
    // The pose is saved only when the model changes. Saving it every frame would record the lifted
    // pose, and the lift would add up: 0.12, 0.24 and so on.
    if (shown && model.lock().get() != &shown->GetGameObject()) {
        Restore();
        model = engine::WeakFrom(shown->GetGameObject());
        modelPosition = shown->LocalPosition();
        modelRotation = shown->LocalRotation();
    }
    const glm::vec2 delta{overallDelta.x, -overallDelta.y};  // y up, as the handler reads it
    const glm::quat cameraRotation = camera->GetTransform().WorldRotation();
    if (shown) {
        const glm::quat parent = shown->Parent() ? shown->Parent()->WorldRotation() : glm::quat(1, 0, 0, 0);
        // World up expressed in the parent's space, since the offset is applied to a local
        // position.
        const glm::vec3 up = glm::inverse(parent) * glm::vec3(0, 1, 0);
        shown->SetLocalPosition(modelPosition + up * lift);
        const float length = glm::length(delta);
        // A swipe of a pixel or less gives no usable direction, so the model stays upright.
        if (length > 1.0f) {
            // Towards the swipe as seen on the ground: screen right and screen up laid flat.
            glm::vec3 right = cameraRotation * glm::vec3(1, 0, 0);
            glm::vec3 ahead = cameraRotation * glm::vec3(0, 0, 1);
            right.y = ahead.y = 0.0f;
            const glm::vec3 towards = right * delta.x + ahead * delta.y;
            // Flattening can leave almost nothing, for example when the camera looks straight
            // down, and normalizing that would give invalid numbers.
            if (glm::length(towards) > 1e-4f) {
                const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), towards));
                // Grows linearly up to the full swipe: with a maxLeanDegrees of 16, 110 pixels
                // lean 8 degrees and 440 pixels still 16.
                const float angle = glm::radians(maxLeanDegrees) * std::min(length / FullLeanPixels, 1.0f);
                const glm::vec3 localAxis = glm::inverse(parent) * axis;
                // Multiplied from the left, so the lean turns about an axis in the parent's space,
                // on top of the model's own rotation.
                shown->SetLocalRotation(glm::angleAxis(angle, localAxis) * modelRotation);
            }
        } else {
            shown->SetLocalRotation(modelRotation);
        }
    }

    // Time held so far, as if the release came in this frame.
    const float duration = static_cast<float>(engineTime.ScaledTime() - handler->PressTime());
    const glm::vec3 force = cameraRotation * ObjectThrowHandler::CameraSpaceForce(*settings, delta, duration,
                                                                                  handler->DotsPerInch());
    const float step = engineTime.FixedDeltaTime();
    // The speed gained from the force acting for one physics step: 100 N for 0.02 s on 0.5 kg
    // gives 4 m/s. The floor on the mass avoids a division by zero.
    const glm::vec3 velocity = force * step / std::max(body->Mass(), 1e-4f);
    // The pickable's own layer is left out, otherwise the arc could be stopped by the object it
    // starts from. Other objects on that layer are ignored as well.
    const engine::LayerMask solid =
        engine::AllLayers & ~(engine::LayerMask{1} << pickable.GetGameObject().Layer());
    auto blocked = [solid](glm::vec3 from, glm::vec3 to) {
        const glm::vec3 d = to - from;
        const float length = glm::length(d);
        engine::RaycastHit hit;
        // The length test comes first because the direction is divided by it.
        return length > 1e-5f && engine::Physics::Raycast(from, d / length, hit, length, solid,
                                                          engine::QueryTriggerInteraction::Ignore);
    };
    // A step of 0.02 s gives 70 points.
    const int steps = static_cast<int>(ArcSeconds / std::max(step, 1e-3f));
    Flight(body->WorldCenterOfMass(), velocity, engine::Physics::Gravity(), body->Drag(), step, steps,
           blocked, path);
    // 70 points for 16 dots give a stride of 4, so the dots sit on points 3, 7 and so on up to 63.
    const int stride = std::max(1, steps / std::max(dots, 1));
    std::size_t shownDots = 0;
    for (std::size_t i = stride - 1; i < path.size() && shownDots < dotObjects.size();
         i += stride, ++shownDots) {
        auto& dot = *dotObjects[shownDots];
        dot.GetTransform().SetWorldPosition(path[i]);
        if (!dot.ActiveSelf()) dot.SetActive(true);
    }
    // A flight cut short needs fewer dots: 20 points at a stride of 4 use 5, and the rest are
    // hidden.
    for (std::size_t i = shownDots; i < dotObjects.size(); ++i)
        if (dotObjects[i]->ActiveSelf()) dotObjects[i]->SetActive(false);
}

void ThrowAimPreview::Hide() {
    for (auto& dot : dotObjects)
        if (dot->ActiveSelf()) dot->SetActive(false);
}

void ThrowAimPreview::Restore() {
    auto shown = model.lock();
    // Forgetting the model makes repeated calls harmless; LateUpdate() calls this every frame
    // while nothing is held.
    model.reset();
    if (!shown || shown->IsDestroyRequested()) return;
    shown->GetTransform().SetLocalPosition(modelPosition);
    shown->GetTransform().SetLocalRotation(modelRotation);
}

}  // namespace game
