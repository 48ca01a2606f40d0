#pragma once
// What a procedural mesh looks like: the shape and its few parameters. Two equal descriptions
// name the same shared mesh in a MeshLibrary.
#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// The procedural shapes the mesh builder knows.
enum class MeshShape : std::uint8_t { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane };

/// Parameters of one procedural mesh, centred on the origin with Y up. Fields a shape does not use
/// are ignored (and left at their defaults by the named constructors so equal shapes compare equal).
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    /// Box, rounded box: full extents. Plane: x and z extents (y unused).
    glm::vec3 size{1.0f};
    /// Sphere, capsule, cylinder, cone: radius. Rounded box: corner radius (clamped to half the
    /// smallest extent). Torus: ring radius (centre of the tube).
    float radius = 0.5f;
    /// Capsule: total height including both caps. Cylinder, cone: height. Torus: tube radius.
    float height = 1.0f;
    /// Around the Y axis (sphere, capsule, cylinder, cone), around the ring (torus), per corner
    /// arc (rounded box), per side (plane).
    int segments = 16;
    /// Latitude rings: pole to pole (sphere), per cap (capsule); around the tube (torus).
    int rings = 8;
    /// Torus only: swept angle in radians, from +X towards +Z; less than 2*pi gives an open arc.
    float arc = 6.2831853f;
    /// Vertex colours as a vertical gradient over the mesh's height (sRGB); white keeps material colours.
    glm::vec4 bottomColour{1.0f};
    glm::vec4 topColour{1.0f};

    /// A box of full extents `size`, flat faces.
    static MeshDesc Box(glm::vec3 size);
    /// A box whose edges and corners are rounded with `cornerRadius`, `cornerSegments` steps per arc.
    static MeshDesc RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments = 3);
    /// A UV sphere: `segments` around Y, `rings` from pole to pole.
    static MeshDesc Sphere(float radius, int segments = 24, int rings = 16);
    /// A capsule along Y, `height` from tip to tip (at least the diameter), `capRings` per cap.
    static MeshDesc Capsule(float radius, float height, int segments = 24, int capRings = 6);
    /// A capped cylinder along Y.
    static MeshDesc Cylinder(float radius, float height, int segments = 24);
    /// A cone along Y with its base at -height/2 and its tip at +height/2.
    static MeshDesc Cone(float radius, float height, int segments = 24);
    /// A ring in the XZ plane; an `arc` below 2*pi leaves an open, uncapped arc (eyes, smiles).
    static MeshDesc Torus(float ringRadius, float tubeRadius, int segments = 32, int sides = 12,
                          float arc = 6.2831853f);
    /// A flat rectangle in the XZ plane facing +Y, split into subdivisions x subdivisions quads.
    static MeshDesc Plane(float sizeX, float sizeZ, int subdivisions = 1);
    /// The same description with a bottom-to-top vertex colour gradient.
    MeshDesc WithGradient(glm::vec4 bottom, glm::vec4 top) const;

    friend bool operator==(const MeshDesc&, const MeshDesc&) = default;
};

/// Hash of every field, for keyed caches.
struct MeshDescHash {
    std::size_t operator()(const MeshDesc& desc) const;
};

}  // namespace engine
