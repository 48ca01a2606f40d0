/*
 * Fills in mesh descriptions, one factory per shape, and hashes them field by field for use as
 * hash table keys. The factories store their arguments as given; BuildMesh drops signs and clamps
 * counts later. Shapes share the same few fields, so what a field means depends on `shape`, and
 * each factory must agree on it with BuildMesh and TessellationError.
 */
#include "engine/render/MeshDesc.h"

#include <cstring>
#include <functional>

namespace engine {

MeshDesc MeshDesc::Box(glm::vec3 size) {
    MeshDesc d;
    d.shape = MeshShape::Box;
    d.size = size;
    return d;
}

MeshDesc MeshDesc::RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments) {
    MeshDesc d;
    d.shape = MeshShape::RoundedBox;
    d.size = size;
    d.radius = cornerRadius;
    d.segments = cornerSegments;
    return d;
}

MeshDesc MeshDesc::Sphere(float radius, int segments, int rings) {
    MeshDesc d;
    d.shape = MeshShape::Sphere;
    d.radius = radius;
    d.segments = segments;
    d.rings = rings;
    return d;
}

MeshDesc MeshDesc::Capsule(float radius, float height, int segments, int rings) {
    MeshDesc d;
    d.shape = MeshShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    d.rings = rings;
    return d;
}

MeshDesc MeshDesc::Cylinder(float radius, float height, int segments) {
    MeshDesc d;
    d.shape = MeshShape::Cylinder;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    return d;
}

MeshDesc MeshDesc::Cone(float radius, float height, int segments) {
    MeshDesc d;
    d.shape = MeshShape::Cone;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    return d;
}

MeshDesc MeshDesc::Torus(float ringRadius, float tubeRadius, int segments, int sides, float arc) {
    MeshDesc d;
    d.shape = MeshShape::Torus;
    d.radius = ringRadius;
    // The tube radius travels in `height` and the side count in `rings`, where BuildMesh looks for
    // them.
    d.height = tubeRadius;
    d.segments = segments;
    d.rings = sides;
    d.arc = arc;
    return d;
}

MeshDesc MeshDesc::Plane(float sizeX, float sizeZ, int subdivisions) {
    MeshDesc d;
    d.shape = MeshShape::Plane;
    d.size = {sizeX, 0.0f, sizeZ};
    d.segments = subdivisions;
    return d;
}

// Changes a copy, so one description can serve as the base for several gradients.
MeshDesc MeshDesc::WithGradient(glm::vec4 bottom, glm::vec4 top) const {
    MeshDesc d = *this;
    d.bottomColour = bottom;
    d.topColour = top;
    return d;
}

std::size_t MeshDescHash::operator()(const MeshDesc& desc) const {
    std::size_t h = std::hash<int>{}(static_cast<int>(desc.shape));
    auto mix = [&h](float v) {
        // +0.0f keeps -0.0 and 0.0 (which compare equal) hashing alike.
        v += 0.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        // The shifts of the running hash make the order of fields matter, so swapping radius and
        // height normally gives another hash.
        h ^= std::hash<std::uint32_t>{}(bits) + 0x9e3779b9u + (h << 6) + (h >> 2);
    };
    for (int i = 0; i < 3; ++i) {
        mix(desc.size[i]);
    }
    mix(desc.radius);
    mix(desc.height);
    // Very large counts may round to the same float; that only makes two hashes collide, while
    // equal counts still hash alike.
    mix(static_cast<float>(desc.segments));
    mix(static_cast<float>(desc.rings));
    mix(desc.arc);
    for (int i = 0; i < 4; ++i) {
        mix(desc.bottomColour[i]);
    }
    for (int i = 0; i < 4; ++i) {
        mix(desc.topColour[i]);
    }
    return h;
}

}  // namespace engine
