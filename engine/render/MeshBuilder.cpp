/*
 * Turns a shape description into an indexed triangle mesh. BuildMesh makes the sizes positive,
 * clamps the counts and calls one Build function per shape; these append to a single Builder, the
 * spheres, capsules, cylinders and cones through Lathe, Disc or both. Bounds are computed once all
 * vertices exist, because the optional vertical gradient needs the height range. TessellationError
 * reads the same description without building anything, so a change to the clamps, angular steps
 * or use of fields in BuildMesh has to be repeated there.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

constexpr int MaxSegments = 512;
constexpr float Pi = std::numbers::pi_v<float>;

// `low` is the smallest count the shape can be built from, which also keeps divisions by a count
// away from zero: Clamp(0, 3) gives 3, Clamp(9000, 3) gives 512.
int Clamp(int value, int low) {
    return std::clamp(value, low, MaxSegments);
}

// Collects one mesh, to which several parts (a wall, then its caps) can be appended. Vertices are
// stored in call order, so callers may count on from an index that Vertex returned.
struct Builder {
    MeshData mesh;

    // Returns the new vertex's index. The normal may have any length except zero, which has no
    // direction to normalise. White is neutral and stays unless BuildMesh applies a gradient.
    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
        mesh.vertices.push_back({position, glm::normalize(normal), glm::vec4(1.0f)});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    /// a, b, c, d counter-clockwise seen from outside.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// One point of a profile revolved around Y: distance from the axis, height, and the normal's
    /// (outward, up) components.
    struct ProfilePoint {
        float radius;
        float y;
        float normalOut;
        float normalUp;
    };

    /// Revolves a profile listed from top to bottom; rows on the axis get triangles, not quads.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // Earlier parts may already be in the mesh, so this part's indices count from here.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        // One column more than there are segments: the last repeats the first position after a
        // full turn, so the triangle loop needs no wrap-around.
        const auto columns = static_cast<std::uint32_t>(segments + 1);
        for (const auto& p : profile) {
            for (int i = 0; i <= segments; ++i) {
                const float theta = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
                const float c = std::cos(theta);
                // The minus sign makes columns advance counter-clockwise seen from above, which is
                // rightwards for a viewer outside. The winding below relies on it: a is top left,
                // b bottom left, c bottom right, d top right.
                const float s = -std::sin(theta);
                Vertex({p.radius * c, p.y, p.radius * s}, {p.normalOut * c, p.normalUp, p.normalOut * s});
            }
        }
        for (std::size_t row = 0; row + 1 < profile.size(); ++row) {
            // An exact comparison, so callers must give a row on the axis a radius of exactly 0.
            // All columns of such a row share one position, and one triangle of each quad would
            // have no area. A sphere of 8 segments and 4 rings gets 8 + 16 + 16 + 8 = 48
            // triangles.
            const bool topOnAxis = profile[row].radius == 0.0f;
            const bool bottomOnAxis = profile[row + 1].radius == 0.0f;
            if (topOnAxis && bottomOnAxis) {
                continue;
            }
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(row) * columns + i;
                const std::uint32_t b = a + columns;
                const std::uint32_t c = b + 1;
                const std::uint32_t d = a + 1;
                if (!bottomOnAxis) {
                    Triangle(a, b, c);
                }
                if (!topOnAxis) {
                    Triangle(a, c, d);
                }
            }
        }
    }

    /// A flat disc at height y facing up or down.
    void Disc(float radius, float y, bool up, int segments) {
        // The disc has its own vertices even where its rim meets a wall, since the flat normal
        // here and the wall's normal must both exist for a hard edge.
        const glm::vec3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
        const std::uint32_t centre = Vertex({0.0f, y, 0.0f}, normal);
        for (int i = 0; i < segments; ++i) {
            const float theta = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
            Vertex({radius * std::cos(theta), y, -radius * std::sin(theta)}, normal);
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
            // The rim repeats no vertex, so the last triangle wraps: with 8 segments, i = 7 joins
            // rim vertices 7 and 0.
            const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            // The rim runs counter-clockwise seen from above; seen from below it runs clockwise,
            // so a disc facing down swaps a and b.
            if (up) {
                Triangle(centre, a, b);
            } else {
                Triangle(centre, b, a);
            }
        }
    }
};

/// The six faces as (normal, u, v) with u x v = normal, so (-u-v, +u-v, +u+v, -u+v) runs
/// counter-clockwise seen from outside.
struct Face {
    glm::vec3 n, u, v;
};
constexpr Face Faces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

void BuildBox(Builder& b, glm::vec3 half) {
    for (const auto& f : Faces) {
        // Four vertices per face, 24 in all: a vertex shared between faces could hold only one
        // normal, and the edges would look rounded.
        const std::uint32_t i0 = b.Vertex((f.n - f.u - f.v) * half, f.n);
        b.Vertex((f.n + f.u - f.v) * half, f.n);
        b.Vertex((f.n + f.u + f.v) * half, f.n);
        b.Vertex((f.n - f.u + f.v) * half, f.n);
        b.Quad(i0, i0 + 1, i0 + 2, i0 + 3);
    }
}

void BuildRoundedBox(Builder& b, glm::vec3 half, float radius, int corner) {
    // A larger radius would give the inner box a negative size. At the limit it shrinks to nothing
    // along that axis: half (1, 1, 1) with radius 1 becomes a sphere.
    radius = std::min(radius, std::min({half.x, half.y, half.z}));
    // With no radius, p and q below would coincide and leave no direction to normalise.
    if (radius <= 0.0f) {
        BuildBox(b, half);
        return;
    }
    const glm::vec3 inner = half - glm::vec3(radius);
    // Grid steps along each face axis: the flat middle, then `corner` steps of equal angle into each
    // rounded edge (each face carries half of every 90-degree edge arc, tan() spaces them evenly).
    std::vector<float> steps;
    // One `corner` step gives -1, 0, 0, 1; two give about -1, -0.41, 0, 0, 0.41, 1. The doubled
    // zero is needed: its two entries become the two ends of the flat middle.
    for (int k = corner; k >= 0; --k) {
        steps.push_back(-std::tan(Pi * 0.25f * static_cast<float>(k) / static_cast<float>(corner)));
    }
    for (int k = 0; k <= corner; ++k) {
        steps.push_back(std::tan(Pi * 0.25f * static_cast<float>(k) / static_cast<float>(corner)));
    }
    const int m = static_cast<int>(steps.size());
    const int half_m = m / 2;
    auto coordinate = [&](int index, float innerExtent) {
        // Negative half ends at -inner, positive half starts at +inner.
        const float sign = index < half_m ? -1.0f : 1.0f;
        // For a half extent of 1, radius 0.25 and one corner step, `innerExtent` is 0.75 and the
        // coordinates are -1, -0.75, 0.75, 1.
        return sign * innerExtent + steps[static_cast<std::size_t>(index)] * radius;
    };
    for (const auto& f : Faces) {
        const auto first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        // Each face vector lies along one axis, so the dot product with its absolute value picks
        // that axis's extent whichever way the vector points.
        const float innerU = glm::dot(glm::abs(f.u), inner);
        const float innerV = glm::dot(glm::abs(f.v), inner);
        const float halfN = glm::dot(glm::abs(f.n), half);
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i < m; ++i) {
                // p lies on the sharp-edged box and q is the nearest point of the inner box; going
                // `radius` from q towards p lands on the rounded surface. p - q cannot vanish, as
                // it spans `radius` along the face normal. In the flat middle the result is p
                // itself. At a face's border the neighbouring face computes the same position and
                // normal, so their separate vertices show no seam.
                const glm::vec3 p = f.n * halfN + f.u * coordinate(i, innerU) + f.v * coordinate(j, innerV);
                const glm::vec3 q = glm::clamp(p, -inner, inner);
                const glm::vec3 dir = glm::normalize(p - q);
                b.Vertex(q + dir * radius, dir);
            }
        }
        for (int j = 0; j + 1 < m; ++j) {
            for (int i = 0; i + 1 < m; ++i) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(j * m + i);
                b.Quad(a, a + 1, a + 1 + static_cast<std::uint32_t>(m), a + static_cast<std::uint32_t>(m));
            }
        }
    }
}

void BuildSphere(Builder& b, float radius, int segments, int rings) {
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = Pi * static_cast<float>(i) / static_cast<float>(rings);
        // The sine of a float pi is not exactly 0, and Lathe recognises a pole only by an exact 0.
        const float s = i == 0 || i == rings ? 0.0f : std::sin(phi);
        const float c = std::cos(phi);
        profile.push_back({radius * s, radius * c, s, c});
    }
    b.Lathe(profile, segments);
}

void BuildCapsule(Builder& b, float radius, float height, int segments, int capRings) {
    // `height` includes both caps: height 2 and radius 0.5 put the cap centres at y = 0.5 and -0.5
    // and the tips at 1 and -1. Below two radii the centres meet at 0 and leave a sphere of
    // `radius`.
    const float centre = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * Pi * static_cast<float>(i) / static_cast<float>(capRings);
        const float s = i == 0 ? 0.0f : std::sin(phi);
        profile.push_back({radius * s, centre + radius * std::cos(phi), s, std::cos(phi)});
    }
    // The equator is listed a second time, at the lower centre. Lathe joins the two equator rows
    // into the straight wall, and their equal normals shade smoothly from cap to wall.
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * Pi + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(capRings);
        const float s = i == capRings ? 0.0f : std::sin(phi);
        profile.push_back({radius * s, -centre + radius * std::cos(phi), s, std::cos(phi)});
    }
    b.Lathe(profile, segments);
}

void BuildCylinder(Builder& b, float radius, float height, int segments) {
    const float h = height * 0.5f;
    b.Lathe({{radius, h, 1.0f, 0.0f}, {radius, -h, 1.0f, 0.0f}}, segments);
    b.Disc(radius, h, true, segments);
    b.Disc(radius, -h, false, segments);
}

void BuildCone(Builder& b, float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The side's slope turned a quarter: radius 3 and height 4 give (0.8, 0.6). Lathe repeats the
    // tip once per column, so each copy keeps the normal of its own column.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    b.Lathe({{0.0f, h, n.x, n.y}, {radius, -h, n.x, n.y}}, segments);
    b.Disc(radius, -h, false, segments);
}

void BuildTorus(Builder& b, float ringRadius, float tubeRadius, int segments, int sides, float arc) {
    const auto first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    const auto columns = static_cast<std::uint32_t>(sides + 1);
    for (int i = 0; i <= segments; ++i) {
        const float theta = arc * static_cast<float>(i) / static_cast<float>(segments);
        // The positive sine sends the ring the opposite way round from Lathe, so the quads below
        // step around the tube first and along the ring second to face outwards.
        const glm::vec3 out{std::cos(theta), 0.0f, std::sin(theta)};
        for (int j = 0; j <= sides; ++j) {
            const float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 n = out * std::cos(phi) + glm::vec3(0.0f, std::sin(phi), 0.0f);
            b.Vertex(out * ringRadius + n * tubeRadius, n);
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t a = first + i * columns + j;
            const std::uint32_t next = a + columns;
            b.Quad(a, a + 1, next + 1, next);
        }
    }
}

void BuildPlane(Builder& b, float sizeX, float sizeZ, int subdivisions) {
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t j = 0; j <= n; ++j) {
        for (std::uint32_t i = 0; i <= n; ++i) {
            // Centred on the origin: a `sizeX` of 4 in 2 subdivisions gives x = -2, 0, 2.
            const float x = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * sizeX;
            const float z = (static_cast<float>(j) / static_cast<float>(n) - 0.5f) * sizeZ;
            b.Vertex({x, 0.0f, z}, {0.0f, 1.0f, 0.0f});
        }
    }
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Counts from vertex 0 without an offset, so the builder must be empty beforehand, as
            // it is when BuildMesh calls this.
            const std::uint32_t a = j * (n + 1) + i;
            // +x then +z turns clockwise seen from above, so walk the other way round.
            b.Quad(a, a + n + 1, a + n + 2, a + 1);
        }
    }
}

/// Height of the chord of an arc of `radius` spanning `angle`, at its middle.
float Sagitta(float radius, float angle) {
    // Radius 1 and 90 degrees give 1 - cos(45 degrees), about 0.29; for small angles, halving the
    // angle quarters the height.
    return radius * (1.0f - std::cos(angle * 0.5f));
}

}  // namespace

MeshData BuildMesh(const MeshDesc& desc) {
    Builder b;
    const glm::vec3 size = glm::abs(desc.size);
    const float radius = std::abs(desc.radius);
    const float height = std::abs(desc.height);
    switch (desc.shape) {
        case MeshShape::Box:
            BuildBox(b, size * 0.5f);
            break;
        case MeshShape::RoundedBox:
            BuildRoundedBox(b, size * 0.5f, radius, Clamp(desc.segments, 1));
            break;
        case MeshShape::Sphere:
            BuildSphere(b, radius, Clamp(desc.segments, 3), Clamp(desc.rings, 2));
            break;
        case MeshShape::Capsule:
            BuildCapsule(b, radius, height, Clamp(desc.segments, 3), Clamp(desc.rings, 1));
            break;
        case MeshShape::Cylinder:
            BuildCylinder(b, radius, height, Clamp(desc.segments, 3));
            break;
        case MeshShape::Cone:
            BuildCone(b, radius, height, Clamp(desc.segments, 3));
            break;
        case MeshShape::Torus:
            // A torus keeps its tube radius in `height` and the sides of its tube in `rings`.
            // Limiting the arc to one turn keeps the tube from overlapping itself.
            BuildTorus(b, radius, height, Clamp(desc.segments, 3), Clamp(desc.rings, 3),
                       std::clamp(std::abs(desc.arc), 0.0f, 2.0f * Pi));
            break;
        case MeshShape::Plane:
            BuildPlane(b, size.x, size.z, Clamp(desc.segments, 1));
            break;
    }
    b.mesh.ComputeBounds();
    const float low = b.mesh.boundsMin.y;
    const float span = b.mesh.boundsMax.y - low;
    if (desc.bottomColour != glm::vec4(1.0f) || desc.topColour != glm::vec4(1.0f)) {
        for (auto& v : b.mesh.vertices) {
            // Runs from 0 at the lowest vertex to 1 at the highest: with y from -1 to 1, y = 0.5
            // gives 0.75. A plane has no height and takes the top colour throughout.
            const float t = span > 0.0f ? (v.position.y - low) / span : 1.0f;
            v.colour = glm::mix(desc.bottomColour, desc.topColour, t);
        }
    }
    // A member of a local object is not moved implicitly on return; without std::move the vertex
    // and index arrays would be copied.
    return std::move(b.mesh);
}

float TessellationError(const MeshDesc& desc) {
    // The same clamps as BuildMesh, so the error is that of the mesh actually built.
    const float radius = std::abs(desc.radius);
    switch (desc.shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
            return 0.0f;
        case MeshShape::RoundedBox: {
            const glm::vec3 half = glm::abs(desc.size) * 0.5f;
            const float corner = std::min(radius, std::min({half.x, half.y, half.z}));
            // Each face carries half of a 90-degree edge arc in `segments` steps; corner patches curve both
            // ways, and the face grid laid over a corner's sphere spreads its steps by up to a third.
            const float step = 0.25f * Pi / static_cast<float>(Clamp(desc.segments, 1));
            // Corner 0.25 with 3 segments steps by 15 degrees: a chord height of about 0.0021,
            // times 2.6 is 0.0056. A zero corner is built as a plain box, which is exact.
            return corner > 0.0f ? 2.6f * Sagitta(corner, step) : 0.0f;
        }
        // Segments divide a full turn, rings only half of one. Radius 1 with 16 segments and 8
        // rings steps by 22.5 degrees both ways: 0.019 + 0.019 = 0.038.
        case MeshShape::Sphere:
            return Sagitta(radius, 2.0f * Pi / static_cast<float>(Clamp(desc.segments, 3))) +
                   Sagitta(radius, Pi / static_cast<float>(Clamp(desc.rings, 2)));
        // `rings` counts the steps of a single cap, a quarter turn. The straight wall adds no
        // error along its length.
        case MeshShape::Capsule:
            return Sagitta(radius, 2.0f * Pi / static_cast<float>(Clamp(desc.segments, 3))) +
                   Sagitta(radius, 0.5f * Pi / static_cast<float>(Clamp(desc.rings, 1)));
        // Both are straight from top to bottom, so only the segments count. A cone is widest at
        // its base, which makes the base radius its worst case.
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            return Sagitta(radius, 2.0f * Pi / static_cast<float>(Clamp(desc.segments, 3)));
        case MeshShape::Torus: {
            const float tube = std::abs(desc.height);
            const float arc = std::clamp(std::abs(desc.arc), 0.0f, 2.0f * Pi);
            // The outer rim, at ring plus tube radius, is the largest circle around the axis and
            // so has the deepest chords.
            return Sagitta(radius + tube, arc / static_cast<float>(Clamp(desc.segments, 3))) +
                   Sagitta(tube, 2.0f * Pi / static_cast<float>(Clamp(desc.rings, 3)));
        }
    }
    // Reached only by a `shape` value outside the cases above.
    return 0.0f;
}

}  // namespace engine
