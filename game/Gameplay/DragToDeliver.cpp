/*
 * Turns pointer drags into carrying a pickable and handing it to a character. A press that hits
 * the view's own colliders sets the carrying flag, moves then feed ground points to the view, and
 * the release ends in either a delivery or a cancel. A respawn request from the view's respawnable
 * starts a delayed routine that puts the object back.
 */
#include "game/Gameplay/DragToDeliver.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "game/Gameplay/CharacterView.h"

namespace game {

void DragToDeliver::Start() {
    // Without a view or an input provider nothing is subscribed, so the drag handlers can use the
    // view unchecked.
    if (!view || !inputProvider) return;
    dragStart = inputProvider->OnDragStart([this](const orvane::DragInfo& drag) { OnDragStart(drag); });
    dragMove = inputProvider->OnDrag([this](const orvane::DragInfo& drag) { OnDrag(drag); });
    dragEnd = inputProvider->OnDragEnd([this](const orvane::DragInfo& drag) { OnDragEnd(drag); });
    if (view->respawnable) {
        respawnNeeded = view->respawnable->RespawnNeeded([this](IRespawnable&) {
            if (IsActiveAndEnabled()) StartRoutine(RespawnLater());
        });
    }
}

void DragToDeliver::OnDestroy() {
    // The handlers capture this, so they must be gone before the component is.
    dragStart.Reset();
    dragMove.Reset();
    dragEnd.Reset();
    respawnNeeded.Reset();
}

bool DragToDeliver::GroundPoint(glm::vec2 screen, glm::vec3& point) const {
    auto* camera = engine::Camera::Main();
    if (!camera) return false;
    // Drags are measured from the top-left corner, the camera's screen points from the bottom-left one.
    const engine::Ray ray =
        camera->ScreenPointToRay({screen.x, static_cast<float>(camera->PixelSize().y) - screen.y});
    // A ray almost parallel to the plane would divide by nearly zero, and a negative t below means
    // the plane lies behind the camera. From height 10 with direction y -0.5 and plane height 0, t
    // is 20.
    if (std::abs(ray.direction.y) < 1e-5f) return false;
    const float t = (planeHeight - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return false;
    point = ray.origin + ray.direction * t;
    return true;
}

void DragToDeliver::OnDragStart(const orvane::DragInfo& drag) {
    if (carrying || !view->CanInteract() || (view->Applicable && view->Applicable->IsFlying())) return;
    auto* camera = engine::Camera::Main();
    if (!camera) return;
    const glm::vec2 at = drag.CurrentPosition();
    const engine::Ray ray =
        camera->ScreenPointToRay({at.x, static_cast<float>(camera->PixelSize().y) - at.y});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::Infinity, pressMask,
                                  engine::QueryTriggerInteraction::Collide))
        return;
    // The first collider hit has to belong to this view; another object in front of it blocks the
    // press.
    if (hit.collider->GetGameObject().GetComponentInParent<PickableView>() != view) return;
    carrying = true;
    // The plane stays at the height of the press while the object rises, so lifting it does not
    // shift the point under the pointer.
    planeHeight = view->GetTransform().WorldPosition().y;
    // The view's own position is the fallback target when the pointer's ray misses the plane.
    glm::vec3 target = view->GetTransform().WorldPosition();
    GroundPoint(at, target);
    view->CursorInteractionStart(riseHeight, target);
}

void DragToDeliver::OnDrag(const orvane::DragInfo& drag) {
    glm::vec3 target;
    if (carrying && GroundPoint(drag.CurrentPosition(), target)) view->CursorInteractionProceed(target);
}

void DragToDeliver::OnDragEnd(const orvane::DragInfo& drag) {
    if (!carrying) return;
    // Cleared before the view is told, so the drag is already over whatever the view does in
    // response.
    carrying = false;
    glm::vec3 released;
    CharacterView* nearest = nullptr;
    if (GroundPoint(drag.CurrentPosition(), released)) {
        // Starts at the allowed radius and shrinks with each closer character: with radius 1, one
        // at 0.8 is taken and then replaced by one at 0.5. A release that misses the plane finds
        // nobody and cancels.
        float best = deliverRadius;
        for (auto* character : GetGameObject().GetEngine().GetScenes().FindObjectsOfType<CharacterView>()) {
            const glm::vec3 p = character->GetTransform().WorldPosition();
            // Distance is measured on the ground only, so a character's height does not count
            // against the radius.
            const float d = glm::length(glm::vec2(p.x - released.x, p.z - released.z));
            if (d <= best) best = d, nearest = character;
        }
    }
    if (nearest) {
        ++deliveries;
        view->CursorInteractionEndSuccessfully(nearest);
    } else {
        view->CursorInteractionCancel();
    }
}

engine::Routine DragToDeliver::RespawnLater() {
    co_await engine::WaitForSeconds{respawnDelay};
    if (view && view->respawnable) view->respawnable->OnRespawnEnd();
}

}  // namespace game
