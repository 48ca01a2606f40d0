#pragma once
// Whether a ray or sphere cast reports trigger colliders.

namespace engine {

/// Trigger handling of one query.
enum class QueryTriggerInteraction {
    /// Follow PhysicsWorld::QueriesHitTriggers() (true unless changed).
    UseGlobal,
    /// Never report triggers.
    Ignore,
    /// Report triggers like solid colliders.
    Collide,
};

}  // namespace engine
