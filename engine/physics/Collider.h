#pragma once
// Base of the collider components. A collider on an object with a Rigidbody, or below one in the
// hierarchy, is part of that body (several colliders form one compound shape); any other collider is
// static. Colliders join the PhysicsWorld when they are enabled on an active object and leave it when
// they stop being so; changes made by code (size, centre, trigger flag, the object's transform, scale
// and layer) take effect at the next step or query. Main thread only.
#include <cstdint>

#include <glm/glm.hpp>

#include "detail/PhysicsMaterial.h"
#include "engine/core/Component.h"

namespace engine {

class Rigidbody;
namespace detail {
class ColliderRecord;
class WorldImpl;
struct ShapeDescription;
}  // namespace detail

/// Common part of BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTrigger*) and is passed through; a solid collider collides.
    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    /// Friction and bounciness; read at every new contact.
    const PhysicsMaterial& Material() const { return material; }
    void SetMaterial(const PhysicsMaterial& value) { material = value; }
    /// Offset of the shape from the object's origin, in the object's local (scaled) space.
    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// The nearest enabled Rigidbody on this object or an ancestor, or nullptr (a static collider).
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider takes part in the current PhysicsWorld.
    bool IsInWorld() const { return record != nullptr; }

protected:
    Collider(bool isTrigger, const PhysicsMaterial& material, const glm::vec3& center);

    /// The subclass's geometry, for the simulation.
    virtual void DescribeShape(detail::ShapeDescription& geometry) const = 0;
    /// Subclasses call this when their geometry changed.
    void ShapeChanged();

private:
    friend class detail::WorldImpl;
    void OnEnable() override;
    void OnDisable() override;

    bool trigger;
    PhysicsMaterial material;
    glm::vec3 center;
    detail::ColliderRecord* record = nullptr;  // owned by the world; cleared when the collider leaves it
    std::uint64_t registration = 0;            // changes every time the collider joins a world
};

}  // namespace engine
