/*
 * Ties a collider component to the physics world. Enabling it joins a world, and disabling or
 * destroying it leaves through the same removal call. In between, `record` is non-null and setters
 * flag their change there; outside a world they only store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace detail {
/// The world new colliders and bodies join: the current one, when it belongs to the running engine.
PhysicsWorld* JoinableWorld() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) return nullptr;
    Engine* engine = Engine::Current();
    // With no current engine, any current world will do; otherwise a world of another engine
    // yields nullptr.
    return engine == nullptr || engine == &world->GetEngine() ? world : nullptr;
}
}  // namespace detail

Collider::Collider(bool isTrigger, const PhysicsMaterial& material, const glm::vec3& center)
    : trigger(isTrigger), material(material), center(center) {}

Collider::~Collider() {
    // Null once OnDisable has taken the collider out, so it is not removed twice.
    if (record != nullptr) record->world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool value) {
    trigger = value;
    // Leaves `shapeDirty` alone, unlike ShapeChanged().
    if (record != nullptr) record->world->MarkUnsynced();
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record != nullptr) {
        record->shapeDirty = true;
        record->world->MarkUnsynced();
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        for (Rigidbody* body : o->GetComponents<Rigidbody>()) {
            // Disabled bodies are skipped, so the search can go on to an enabled one on an
            // ancestor.
            if (body->IsEnabled()) return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = detail::JoinableWorld()) world->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (record != nullptr) record->world->RemoveCollider(*this);
}

}  // namespace engine
