#pragma once
// Surface properties of a collider. Two touching colliders use the average of their values.

namespace engine {

/// Friction and bounciness of one collider's surface.
struct PhysicsMaterial {
    /// Coulomb friction coefficient, 0 (ice) and up; 0.6 by default.
    float friction = 0.6f;
    /// Restitution, 0 (no bounce) to 1 (no energy lost).
    float bounciness = 0.0f;
};

}  // namespace engine
