#pragma once
// Makes the physics components usable from content files (templates and scenes).

namespace engine {

class ComponentRegistry;

/// Registers "Rigidbody", "BoxCollider", "SphereCollider" and "CapsuleCollider" with their fields:
///   Rigidbody: mass, drag, angularDrag, useGravity, isKinematic, centerOfMass ([x,y,z])
///   colliders: isTrigger, center, friction, bounciness; box: size; sphere: radius;
///   capsule: radius, height, axis ("X", "Y" or "Z", or 0, 1, 2).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
