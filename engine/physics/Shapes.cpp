// The concrete colliders: argument checks and their geometry for the simulation.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/MeshCollider.h"
#include "engine/physics/detail/ShapeDescription.h"

namespace engine {

namespace {

// Written as !(value > 0) so that NaN, for which any comparison is false, is refused together with
// zero and negatives; isfinite then stops infinity. Returning the value lets constructors check
// inside their initialiser lists.
float CheckedLength(float value, const char* what) {
    if (!(value > 0) || !std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(value) +
                                    " is not a positive length");
    }
    return value;
}

// Reports the first component that fails, so a size of (1, 0, -2) throws for the 0.
glm::vec3 CheckedSize(const glm::vec3& value, const char* what) {
    for (int i = 0; i < 3; ++i) CheckedLength(value[i], what);
    return value;
}

// Tests only the count and that coordinates are finite; that the points are not coplanar stays the
// caller's duty. The list comes in by value and is handed back, so a caller that moves it in pays
// for no copy.
std::vector<glm::vec3> CheckedPoints(std::vector<glm::vec3> points) {
    if (points.size() < 4) {
        throw std::invalid_argument("MeshCollider: a convex hull needs at least 4 points, got " +
                                    std::to_string(points.size()));
    }
    for (const glm::vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            throw std::invalid_argument("MeshCollider: a point has a non-finite coordinate");
        }
    }
    return points;
}

}  // namespace

BoxCollider::BoxCollider(const BoxColliderDesc& desc)
    : Collider(desc.isTrigger, desc.material, desc.center),
      size(CheckedSize(desc.size, "BoxCollider size")) {}

void BoxCollider::SetSize(const glm::vec3& value) {
    // The check throws before the assignment, so a refused size leaves the old one in place and no
    // rebuild is requested.
    size = CheckedSize(value, "BoxCollider::SetSize");
    ShapeChanged();
}

void BoxCollider::DescribeShape(detail::ShapeDescription& geometry) const {
    geometry.kind = detail::ShapeDescription::Kind::Box;
    geometry.dimensions = size;
}

SphereCollider::SphereCollider(const SphereColliderDesc& desc)
    : Collider(desc.isTrigger, desc.material, desc.center),
      radius(CheckedLength(desc.radius, "SphereCollider radius")) {}

void SphereCollider::SetRadius(float value) {
    radius = CheckedLength(value, "SphereCollider::SetRadius");
    ShapeChanged();
}

void SphereCollider::DescribeShape(detail::ShapeDescription& geometry) const {
    geometry.kind = detail::ShapeDescription::Kind::Sphere;
    // BuildShape reads only x for a sphere; the zeros are filler.
    geometry.dimensions = glm::vec3(radius, 0.0f, 0.0f);
}

CapsuleCollider::CapsuleCollider(const CapsuleColliderDesc& desc)
    : Collider(desc.isTrigger, desc.material, desc.center),
      radius(CheckedLength(desc.radius, "CapsuleCollider radius")),
      height(CheckedLength(desc.height, "CapsuleCollider height")),
      axis(desc.axis) {}

void CapsuleCollider::SetRadius(float value) {
    radius = CheckedLength(value, "CapsuleCollider::SetRadius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = CheckedLength(value, "CapsuleCollider::SetHeight");
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis value) {
    axis = value;
    ShapeChanged();
}

void CapsuleCollider::DescribeShape(detail::ShapeDescription& geometry) const {
    geometry.kind = detail::ShapeDescription::Kind::Capsule;
    // The axis travels as a float in z, and BuildShape turns it back into an index from 0 to 2.
    geometry.dimensions = glm::vec3(radius, height, static_cast<float>(static_cast<int>(axis)));
}

// The description has no centre, so the hull starts with a zero shift.
MeshCollider::MeshCollider(const MeshColliderDesc& desc)
    : Collider(desc.isTrigger, desc.material, glm::vec3(0.0f)), points(CheckedPoints(desc.points)) {}

void MeshCollider::SetPoints(std::vector<glm::vec3> value) {
    points = CheckedPoints(std::move(value));
    ShapeChanged();
}

void MeshCollider::DescribeShape(detail::ShapeDescription& geometry) const {
    geometry.kind = detail::ShapeDescription::Kind::ConvexHull;
    // Lends the list instead of copying it: the pointer is good only until the points are replaced
    // or the collider goes, so it must be read at once, as BuildShape does.
    geometry.points = &points;
}

}  // namespace engine
