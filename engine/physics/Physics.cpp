/*
 * Carries gameplay's static physics calls to whichever PhysicsWorld is current. Each function
 * looks the world up again through PhysicsWorld::RequireCurrent and forwards its arguments, so no
 * state is held here and a call made after the current world changes reaches the new one. The
 * string handed to RequireCurrent opens the exception text when no world exists, so keep it equal
 * to the function's public name.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Passes nullptr for the hit: the world's Raycast takes it as a pointer, and this caller wants
// only the yes or no.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::RequireCurrent("Physics::Raycast")
        .Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::RequireCurrent("Physics::Raycast")
        .Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::RequireCurrent("Physics::RaycastAll")
        .RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::RequireCurrent("Physics::SphereCast")
        .SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

// The world lookup comes before the layers are looked at, so without a world even a bad layer
// number gives the missing-world error. std::out_of_range derives from std::logic_error, so a
// handler for the latter catches both.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::RequireCurrent("Physics::IgnoreLayerCollision").IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsWorld::RequireCurrent("Physics::GetIgnoreLayerCollision").GetIgnoreLayerCollision(a, b);
}

glm::vec3 Physics::Gravity() {
    return PhysicsWorld::RequireCurrent("Physics::Gravity").Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsWorld::RequireCurrent("Physics::SetGravity").SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::RequireCurrent("Physics::QueriesHitTriggers").QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::RequireCurrent("Physics::SetQueriesHitTriggers").SetQueriesHitTriggers(value);
}

void Physics::SyncTransforms() {
    PhysicsWorld::RequireCurrent("Physics::SyncTransforms").SyncTransforms();
}

}  // namespace engine
