/*
 * Owns the simulation of an engine and keeps track of which world is current. Live worlds form a
 * linked list that starts at the file-level pointer and runs through each world's previous member,
 * newest first. The constructor links the world in and subscribes its step to the engine's fixed
 * update; the destructor undoes both. Nearly everything else passes straight to WorldImpl, which
 * does the simulating.
 */
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
PhysicsWorld* current = nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldDesc& desc)
    : engine(engine), impl(std::make_unique<detail::WorldImpl>(engine, desc.gravity)), previous(current) {
    // Walks all live worlds, not just the current one, because an older world may belong to this
    // engine. A throw here leaves the list as it was, since current has not been changed yet.
    for (PhysicsWorld* w = current; w != nullptr; w = w->previous) {
        if (&w->engine == &engine)
            throw std::logic_error("PhysicsWorld: this engine already has a physics world");
    }
    // The step length is read inside the callback, so each step uses the engine's value at that
    // moment. The this-> is needed because plain engine would name the constructor's parameter,
    // which the lambda does not capture.
    fixedStep = engine.GetLoop().Add(
        LoopPhase::FixedUpdate, [this] { impl->Step(this->engine.GetTime().FixedDeltaTime()); }, LoopOrder);
    current = this;
    // Whatever is already active joins now; later arrivals join from their OnEnable.
    for (Rigidbody* body : engine.GetScenes().FindObjectsOfType<Rigidbody>()) {
        if (body->IsActiveAndEnabled()) impl->AddBody(*body);
    }
    for (Collider* collider : engine.GetScenes().FindObjectsOfType<Collider>()) {
        if (collider->IsActiveAndEnabled()) impl->AddCollider(*collider);
    }
}

// The order matters: the loop callback uses impl, so the subscription goes first. The world is
// still in the list while impl is torn down and is unlinked last.
PhysicsWorld::~PhysicsWorld() {
    fixedStep.Reset();
    impl.reset();
    if (current == this) {
        current = previous;
    } else {
        // Worlds may be destroyed in any order. With A, B and C created in turn, destroying B
        // finds C, whose previous is B, and points it at A; current stays C.
        for (PhysicsWorld* w = current; w != nullptr; w = w->previous) {
            if (w->previous == this) {
                w->previous = previous;
                break;
            }
        }
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

// For what = "Physics::Raycast" the message reads "Physics::Raycast needs a PhysicsWorld, and none
// exists".
PhysicsWorld& PhysicsWorld::RequireCurrent(const char* what) {
    if (current == nullptr)
        throw std::logic_error(std::string(what) + " needs a PhysicsWorld, and none exists");
    return *current;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return impl->Gravity();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    impl->IgnoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return impl->GetIgnoreLayerCollision(a, b);
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return impl->CollisionMask(layer);
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return impl->QueriesHitTriggers();
}

void PhysicsWorld::SetQueriesHitTriggers(bool value) {
    impl->SetQueriesHitTriggers(value);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return impl->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction triggers) {
    return impl->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit* hit, float maxDistance, LayerMask layerMask,
                              QueryTriggerInteraction triggers) {
    return impl->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

// Uses the same impl->Step as the loop callback, so a manual step comes on top of those the loop
// runs.
void PhysicsWorld::Step(float seconds) {
    impl->Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync();
}

float PhysicsWorld::InterpolationFactor() const {
    return impl->InterpolationFactor();
}

glm::mat4 PhysicsWorld::InterpolatedLocalToWorld(const Transform& transform) const {
    return impl->InterpolatedLocalToWorld(transform);
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl->StepCount();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl->BodyCount();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl->ColliderCount();
}

}  // namespace engine
