#pragma once
// The simulation of one Engine, on Bullet. Create one explicitly after the Engine (the runner or the
// test does); it registers itself in the engine's FixedUpdate phase and runs exactly one simulation
// step of Time::FixedDeltaTime() per fixed step, after the components' FixedUpdate. A step:
//   1. pushes what code changed to the simulation: transforms of static colliders and kinematic or
//      dynamic bodies moved by code (a teleport), collider sizes, trigger flags, layers, hierarchy;
//      then the forces accumulated since the last step;
//   2. simulates;
//   3. writes the poses of moving dynamic bodies back to their Transforms;
//   4. delivers the contacts: OnTriggerEnter/Stay/Exit and OnCollisionEnter/Stay/Exit to every
//      active and enabled component of both colliders' objects and of their rigid bodies' objects.
// Contacts that ended since the last step come first (Exit), then new ones (Enter), then lasting ones
// (Stay), each in the order the colliders joined the world. A collider that leaves the world (disabled,
// deactivated, destroyed) ends its contacts: the Exit calls come at the next step, to the receivers that
// are still active and enabled, with the collider that left as the other party. Enter and Stay calls
// that concern an object destroyed (or a collider removed) by an earlier callback of the same step are
// skipped, and a side that never heard of a contact's Enter does not hear of its Exit either. An
// exception thrown by a callback is logged and delivery goes on.
//
// While it exists the world is PhysicsWorld::Current(), the one process-wide pointer of the physics
// library, through which colliders, bodies and the Physics functions find it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Subscription.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;
class Transform;
namespace detail {
class WorldImpl;
}

/// What a PhysicsWorld starts with.
struct PhysicsWorldDesc {
    /// Metres per second squared.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

/// One engine's physics simulation.
class PhysicsWorld {
public:
    /// Order of the world's callback in the FixedUpdate phase; callbacks with a larger order run after
    /// the step and its contacts.
    static constexpr int LoopOrder = 0;

    /// Creates the world of `engine` (kept by reference: destroy the world first) and takes in the
    /// colliders and bodies that are already active and enabled. Throws std::logic_error when `engine`
    /// already has a world.
    explicit PhysicsWorld(Engine& engine, const PhysicsWorldDesc& desc = {});
    /// Releases every collider and body (they stay as components, outside any world).
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world that exists now (the most recently created one still alive), or nullptr.
    static PhysicsWorld* Current();
    /// Current(), or throws std::logic_error naming `what` when no world exists.
    static PhysicsWorld& RequireCurrent(const char* what);

    Engine& GetEngine() const { return engine; }

    /// Metres per second squared.
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    /// Makes colliders on layers `a` and `b` pass through each other (ignore = true) or collide again;
    /// triggers between them stop reporting too. Takes effect at the next step. Throws
    /// std::out_of_range for a layer outside 0-31.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` ignore each other. Throws std::out_of_range.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that colliders on `layer` collide with. Throws std::out_of_range.
    LayerMask CollisionMask(int layer) const;

    /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (true by default).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);

    /// The first collider along the ray from `origin` in `direction` (any length; zero: no hit) within
    /// `maxDistance`, on a layer of `layerMask`. Colliders containing the origin are not reported.
    /// Pushes pending transform changes first, so colliders are hit where code put them.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask layerMask, QueryTriggerInteraction triggers);
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask layerMask, QueryTriggerInteraction triggers);
    /// The first collider a sphere of `radius` meets when swept from `origin` along `direction`;
    /// `hit->distance` is how far the sphere's centre travelled. Colliders the sphere overlaps at the
    /// origin are not reported.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers);

    /// Runs one step of `seconds` outside the frame loop (tools and tests), with the same sync and
    /// contact delivery as a fixed step. Throws std::invalid_argument unless positive and finite, and
    /// std::logic_error when called from a contact callback.
    void Step(float seconds);
    /// Pushes transform and collider changes made by code to the simulation now (steps and queries do
    /// this by themselves).
    void SyncTransforms();

    /// Where the current frame lies between the last two steps: 0 at the last-but-one step's pose, 1 at
    /// the last step's. Rendered bodies show the pose of one step ago plus this fraction of a step.
    float InterpolationFactor() const;
    /// The local-to-world matrix to render `transform` with: for an object moved by a non-static body
    /// (the body's object or its descendants), the body's interpolated pose applied to the object's
    /// placement relative to the body; the Transform's own matrix otherwise.
    glm::mat4 InterpolatedLocalToWorld(const Transform& transform) const;

    /// Steps run so far.
    std::uint64_t StepCount() const;
    /// Rigid bodies in the world.
    std::size_t BodyCount() const;
    /// Colliders in the world.
    std::size_t ColliderCount() const;

    /// Internal: the implementation (used by colliders and bodies).
    detail::WorldImpl& Impl() { return *impl; }

private:
    Engine& engine;
    std::unique_ptr<detail::WorldImpl> impl;
    Subscription fixedStep;
    PhysicsWorld* previous;
};

}  // namespace engine
