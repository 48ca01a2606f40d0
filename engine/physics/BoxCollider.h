#pragma once
// An axis-aligned box in the object's local space, scaled with the object.
#include "engine/physics/Collider.h"

namespace engine {

/// Creation values of a BoxCollider.
struct BoxColliderDesc {
    /// Full edge lengths, local space (each > 0).
    glm::vec3 size{1.0f};
    /// Box centre, local space.
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    PhysicsMaterial material;
};

/// A box collider.
class BoxCollider final : public Collider {
public:
    /// Throws std::invalid_argument for a size that is not positive and finite on every axis.
    explicit BoxCollider(const BoxColliderDesc& desc = {});

    /// Full edge lengths, local space.
    glm::vec3 Size() const { return size; }
    /// Throws std::invalid_argument unless every component is positive and finite.
    void SetSize(const glm::vec3& value);

private:
    void DescribeShape(detail::ShapeDescription& geometry) const override;
    glm::vec3 size;
};

}  // namespace engine
