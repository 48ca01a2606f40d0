#pragma once
// How Rigidbody::AddForce and AddForceAtPosition read their vector.

namespace engine {

/// The meaning of the vector given to AddForce / AddForceAtPosition.
enum class ForceMode {
    /// Newtons, acting for one fixed step: the body receives force × step as an impulse.
    Force,
    /// Metres per second squared for one fixed step, whatever the mass (force = vector × mass).
    Acceleration,
    /// Newton-seconds, applied at once at the next step: velocity changes by impulse ÷ mass.
    Impulse,
    /// Metres per second, applied at the next step whatever the mass (impulse = vector × mass).
    VelocityChange,
};

}  // namespace engine
