/*
 * Keeps a body's settings and passes changes on to the simulation. A null record means the body is
 * outside a world: settings stay in desc and velocities in the component's own fields. With a
 * record, velocities are read from and written to the Bullet body, and most setting changes are
 * reported through PropertiesChanged. Forces and moves only collect in the pending members, in or
 * out of a world, until a step takes them.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace detail {
PhysicsWorld* JoinableWorld();
}

namespace {

float CheckedMass(float kilograms, const char* what) {
    // NaN fails every comparison, so the negated form refuses it together with zero and negatives.
    // Infinity passes that test and is stopped by isfinite.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(kilograms) +
                                    " is not a positive mass");
    }
    return kilograms;
}

float CheckedDrag(float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(value) +
                                    " is not a drag (>= 0)");
    }
    return value;
}

}  // namespace

Rigidbody::Rigidbody(const RigidbodyDesc& description) : desc(description) {
    CheckedMass(desc.mass, "Rigidbody mass");
    CheckedDrag(desc.drag, "Rigidbody drag");
    CheckedDrag(desc.angularDrag, "Rigidbody angular drag");
}

// Covers a body destroyed while still in a world. After OnDisable has removed it, record is null
// and nothing is removed twice.
Rigidbody::~Rigidbody() {
    if (record != nullptr) record->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = detail::JoinableWorld()) world->Impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (record != nullptr) record->world->RemoveBody(*this);
}

void Rigidbody::PropertiesChanged() {
    if (record != nullptr) record->world->BodyChanged(*record);
}

void Rigidbody::SetMass(float kilograms) {
    // The check throws before the assignment, so a refused value leaves the old mass in place.
    desc.mass = CheckedMass(kilograms, "Rigidbody::SetMass");
    PropertiesChanged();
}

void Rigidbody::SetDrag(float value) {
    desc.drag = CheckedDrag(value, "Rigidbody::SetDrag");
    // Drag does not go through PropertiesChanged. It sets dampingStep to -1, which no step length
    // can equal because steps must be positive.
    if (record != nullptr) record->dampingStep = -1;
}

void Rigidbody::SetAngularDrag(float value) {
    desc.angularDrag = CheckedDrag(value, "Rigidbody::SetAngularDrag");
    if (record != nullptr) record->dampingStep = -1;
}

void Rigidbody::SetUseGravity(bool value) {
    // Setting the same value again returns early, so the world is not told of a change that did
    // not happen.
    if (desc.useGravity == value) return;
    desc.useGravity = value;
    PropertiesChanged();
}

void Rigidbody::SetKinematic(bool value) {
    if (desc.isKinematic == value) return;
    desc.isKinematic = value;
    PropertiesChanged();
}

glm::vec3 Rigidbody::CenterOfMass() const {
    // An explicit centre wins, then the one computed in the world; outside a world with none set,
    // the object's origin is the answer.
    if (desc.centerOfMass) return *desc.centerOfMass;
    return record != nullptr ? record->computedCom : glm::vec3(0.0f);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    desc.centerOfMass = local;
    PropertiesChanged();
}

void Rigidbody::ResetCenterOfMass() {
    desc.centerOfMass.reset();
    PropertiesChanged();
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    const Transform& transform = GetTransform();
    // The record's offset is used only once the body has been built and no rebuild is pending;
    // otherwise it could be out of date. It is rotated and added but not scaled here, so it must
    // already be in world units.
    if (record != nullptr && record->everBuilt && !record->rebuild) {
        return transform.WorldPosition() + transform.WorldRotation() * record->comOffset;
    }
    return transform.TransformPoint(CenterOfMass());
}

glm::vec3 Rigidbody::Velocity() const {
    return record != nullptr ? detail::ToGlm(record->body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& metresPerSecond) {
    if (record == nullptr) {
        velocity = metresPerSecond;
        return;
    }
    record->body->setLinearVelocity(detail::ToBt(metresPerSecond));
    // Setting a velocity does not wake a sleeping Bullet body, so without this call it would stay
    // where it is.
    if (record->motion == detail::Motion::Dynamic) record->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return record != nullptr ? detail::ToGlm(record->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (record == nullptr) {
        angularVelocity = radiansPerSecond;
        return;
    }
    record->body->setAngularVelocity(detail::ToBt(radiansPerSecond));
    if (record->motion == detail::Motion::Dynamic) record->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Four modes reduce to two sums. With a mass of 2, an Acceleration of (0, 3, 0) adds a force
    // of (0, 6, 0). The mass at the time of the call counts; a later SetMass does not rescale what
    // is pending.
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            pendingForce += force * desc.mass;
            break;
        case ForceMode::Impulse:
            pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse += force * desc.mass;
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            // The factor is the mass, not the moment of inertia, so the resulting spin still
            // depends on the body's shape.
            pendingTorque += torque * desc.mass;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularImpulse += torque * desc.mass;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // A force (0, 10, 0) applied 1 m along +X from the centre gives the torque (0, 0, 10). Both
    // parts get the same mode, hence the same mass factor, and so stay in proportion. The centre
    // is read now, not at the step.
    AddTorque(glm::cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(const glm::vec3& worldPosition) {
    // Unlike forces, moves do not add up: the last call before the step replaces earlier ones.
    pendingPosition = worldPosition;
}

void Rigidbody::MoveRotation(const glm::quat& worldRotation) {
    pendingRotation = glm::normalize(worldRotation);
}

// Clears velocities only; forces and moves already pending are kept.
void Rigidbody::Sleep() {
    if (record == nullptr) {
        velocity = angularVelocity = glm::vec3(0.0f);
        return;
    }
    record->body->setLinearVelocity(btVector3(0, 0, 0));
    record->body->setAngularVelocity(btVector3(0, 0, 0));
    if (record->motion == detail::Motion::Dynamic) record->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (record != nullptr && record->motion == detail::Motion::Dynamic) record->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A record alone is not enough: the body must also be in Bullet's world and be dynamic before
    // its activation state is consulted.
    return record != nullptr && record->inBulletWorld && record->motion == detail::Motion::Dynamic &&
           record->body->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 Rigidbody::InterpolatedPosition() const {
    return record != nullptr ? record->world->InterpolatedPosition(*record) : GetTransform().WorldPosition();
}

glm::quat Rigidbody::InterpolatedRotation() const {
    return record != nullptr ? record->world->InterpolatedRotation(*record) : GetTransform().WorldRotation();
}

}  // namespace engine
