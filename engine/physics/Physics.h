#pragma once
// The physics functions gameplay calls, acting on PhysicsWorld::Current(). Each throws std::logic_error
// when no PhysicsWorld exists. Main thread only.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Ray casts, sphere casts, the layer collision matrix and gravity of the current world.
class Physics {
public:
    /// An unlimited cast length.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// True when the ray from `origin` along `direction` hits a collider on a layer of `layerMask` within
    /// `maxDistance`. See PhysicsWorld::Raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        LayerMask layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, filling `hit` with the nearest hit (left unchanged on a miss).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
        LayerMask layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The first collider met by a sphere of `radius` swept along `direction`. See
    /// PhysicsWorld::SphereCast.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Makes layers `a` and `b` ignore each other (or collide again). Throws std::out_of_range.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` ignore each other. Throws std::out_of_range.
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Metres per second squared.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    /// Whether queries report triggers by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    /// Pushes transform changes made by code to the simulation now.
    static void SyncTransforms();
};

}  // namespace engine
