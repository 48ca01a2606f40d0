/*
 * Walks a path corner by corner in fixed steps, rests when the path ends, then asks for a new one
 * around the starting point. An exhausted path is what triggers the next search, so the index and
 * the path must change together. Collisions are counted separately and do not alter the walk.
 */
#include "game/Gameplay/NavMeshWanderer.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "framework/Utils/NavMeshExtensions.h"
#include "game/Gameplay/CollisionExtension.h"

namespace game {

void NavMeshWanderer::Start() {
    home = GetTransform().WorldPosition();
}

void NavMeshWanderer::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !CollisionExtension::IsInLayerMask(*collision.gameObject, blockLayers))
        return;
    // Repeated contacts with the same object in a row count once.
    if (collision.gameObject == lastBlocked) return;
    lastBlocked = collision.gameObject;
    ++blocked;
}

void NavMeshWanderer::FixedUpdate() {
    const float step = GetGameObject().GetEngine().GetTime().FixedDeltaTime();
    if (resting > 0.0f) {
        resting -= step;
        return;
    }
    auto& transform = GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    if (next >= path.size()) {
        if (!corvela::NavMeshExtensions::HasNavMesh()) return;
        path = corvela::NavMeshExtensions::FindPath(
            position, corvela::NavMeshExtensions::RandomPointOnMap(home, wanderRadius));
        // Corner 0 is skipped because the path begins at the current position. A path of one
        // corner or none leaves the index at the end, so another search follows after the pause.
        next = path.size() > 1 ? 1 : path.size();
        if (path.size() <= 1) resting = pauseSeconds;
        return;
    }
    // Moves on the ground plane; the height stays where the content put the body.
    glm::vec3 goal = path[next];
    goal.y = position.y;
    const glm::vec3 toGo = goal - position;
    const float distance = glm::length(toGo);
    glm::vec3 moved = goal;
    // At a speed of 0.8 and a step of 0.02 s, one step covers 0.016 units. A nearer corner is
    // reached exactly, without overshooting, and the index moves on.
    if (distance > speed * step) {
        moved = position + toGo / distance * (speed * step);
    } else if (++next >= path.size()) {
        resting = pauseSeconds;
    }
    // Almost at the corner there is no usable direction to divide out, so the current rotation is
    // kept.
    const glm::quat facing = distance > 1e-4f
                                 ? glm::quatLookAtLH(toGo / distance, glm::vec3(0.0f, 1.0f, 0.0f))
                                 : transform.WorldRotation();
    if (body) {
        body->MovePosition(moved);
        body->MoveRotation(facing);
    } else {
        transform.SetWorldPosition(moved);
        transform.SetWorldRotation(facing);
    }
}

}  // namespace game
