/*
 * Checks the geometry that mesh descriptions turn into and the library that stores it.
 * Table-driven tests compare vertex and index counts, winding, normals and bounds per shape, and
 * single tests cover rounding, clamping and colours. Two helpers measure how far triangle edges
 * stray from the ideal curved shape. That distance is held first against the builder's own error
 * estimate, then against the pixel allowance by which the library picks a level of detail. The
 * last tests cover how the library shares meshes and treats ids.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/MeshLibrary.h"

namespace {

using engine::MeshDesc;

struct CountCase {
    std::string name;
    MeshDesc desc;
    int vertices;
    int indices;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<CountCase> CountCases() {
    // Counts are written as the sums they come from. The capsule has 6 rows of 9 vertices and so 5
    // bands: the two at the poles have one triangle per segment, the other three have two. Rows
    // have segments + 1 vertices because the first column is repeated at the seam.
    return {
        {"Box", MeshDesc::Box({1, 2, 3}), 24, 36},
        // Per face a grid of (2 * corner + 2)^2 vertices.
        {"RoundedBox", MeshDesc::RoundedBox({1, 2, 3}, 0.2f, 2), 6 * 36, 6 * 25 * 6},
        // Rings + 1 rows of segments + 1; one triangle per segment next to each pole.
        {"Sphere", MeshDesc::Sphere(1.0f, 8, 4), 45, 6 * 8 * 3},
        {"Capsule", MeshDesc::Capsule(0.3f, 1.2f, 8, 2), 6 * 9, 2 * 8 * 3 + 3 * 8 * 6},
        {"Cylinder", MeshDesc::Cylinder(0.5f, 1.0f, 8), 2 * 9 + 2 * 9, 8 * 6 + 2 * 8 * 3},
        {"Cone", MeshDesc::Cone(0.5f, 1.0f, 8), 2 * 9 + 9, 8 * 3 + 8 * 3},
        {"Torus", MeshDesc::Torus(1.0f, 0.25f, 8, 4), 9 * 5, 8 * 4 * 6},
        {"Plane", MeshDesc::Plane(2.0f, 4.0f, 3), 16, 3 * 3 * 6},
    };
}

class MeshShapes : public testing::TestWithParam<CountCase> {};

TEST_P(MeshShapes, CountsNormalsWindingAndIndices) {
    const auto& c = GetParam();
    const engine::MeshData mesh = engine::BuildMesh(c.desc);
    EXPECT_EQ(static_cast<int>(mesh.vertices.size()), c.vertices);
    EXPECT_EQ(static_cast<int>(mesh.indices.size()), c.indices);
    for (auto index : mesh.indices) {
        // Stops at the first bad index, because the winding loop below uses the indices as
        // subscripts.
        ASSERT_LT(index, mesh.vertices.size());
    }
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f)
            << "at " << v.position.x << "," << v.position.y << "," << v.position.z;
    }
    // Every real triangle must face where its vertex normals point (counter-clockwise outside).
    int facing = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& d = mesh.vertices[mesh.indices[t + 2]];
        // For counter-clockwise corners this product points at the viewer, so on a closed shape it
        // has to point outwards.
        const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle with almost no area has no usable direction and is left out of the check.
        if (glm::length(n) < 1e-9f) {
            continue;
        }
        // Just the sign of the dot product counts, so the sum is not divided or normalised.
        const glm::vec3 average = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(n, average), 0.0f) << "triangle " << t / 3 << " is wound inside out";
        ++facing;
    }
    // Fails a mesh in which all triangles were skipped as too small, which would otherwise pass
    // unnoticed.
    EXPECT_GT(facing, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapes, testing::ValuesIn(CountCases()));

struct BoundsCase {
    std::string name;
    MeshDesc desc;
    glm::vec3 min;
    glm::vec3 max;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(MeshBounds, MatchTheDescribedSize) {
    const auto& c = GetParam();
    const engine::MeshData mesh = engine::BuildMesh(c.desc);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh.boundsMin[i], c.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(mesh.boundsMax[i], c.max[i], 1e-4f) << "axis " << i;
    }
    for (const auto& v : mesh.vertices) {
        // The sphere has to enclose every vertex, since a smaller one could get a mesh culled
        // while part of it is in view. How tight it is stays unchecked.
        EXPECT_LE(glm::length(v.position - mesh.sphereCentre), mesh.sphereRadius + 1e-5f);
    }
}

// The expected numbers show how sizes are read. Shapes are centred on the origin and sizes are
// full extents. A capsule's height of 1.2 includes both caps and gives y from -0.6 to 0.6, and a
// torus reaches 1 + 0.25 = 1.25 from the axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBounds,
    testing::Values(
        BoundsCase{"Box", MeshDesc::Box({1, 2, 3}), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        BoundsCase{"RoundedBox", MeshDesc::RoundedBox({1, 2, 3}, 0.3f), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        BoundsCase{"Sphere", MeshDesc::Sphere(0.7f), glm::vec3(-0.7f), glm::vec3(0.7f)},
        BoundsCase{"Capsule", MeshDesc::Capsule(0.3f, 1.2f), {-0.3f, -0.6f, -0.3f}, {0.3f, 0.6f, 0.3f}},
        BoundsCase{"Cylinder", MeshDesc::Cylinder(0.5f, 2.0f), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        BoundsCase{"Cone", MeshDesc::Cone(0.5f, 2.0f), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        BoundsCase{"Torus", MeshDesc::Torus(1.0f, 0.25f), {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
        BoundsCase{"Plane", MeshDesc::Plane(2.0f, 4.0f), {-1, 0, -2}, {1, 0, 2}},
        // Negative sizes are read as their magnitudes.
        BoundsCase{"NegativeSize", MeshDesc::Box({-2, 2, 2}), glm::vec3(-1), glm::vec3(1)}));

TEST(MeshBuilder, SphereAndFullyRoundedBoxLieOnTheirRadius) {
    // A box with side 1.6 has a half extent of 0.8, equal to its radius. The inner box shrinks to
    // a point and the shape becomes a sphere, so both descriptions must pass the same checks.
    for (const MeshDesc& desc :
         {MeshDesc::Sphere(0.8f, 12, 7), MeshDesc::RoundedBox(glm::vec3(1.6f), 0.8f, 3)}) {
        const auto mesh = engine::BuildMesh(desc);
        for (const auto& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.position), 0.8f, 1e-4f);
            // On a sphere the normal is the direction from the centre.
            EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-3f);
        }
    }
}

TEST(MeshBuilder, RoundedBoxCornersAreCutAndFacesFlat) {
    // The half extent is 1 and the radius 0.25, so the inner box reaches 0.75. The farthest point
    // is then 1.732 * 0.75 + 0.25 = 1.549, against 1.732 for a sharp corner.
    const auto mesh = engine::BuildMesh(MeshDesc::RoundedBox(glm::vec3(2.0f), 0.25f, 4));
    float farthest = 0.0f;
    int flatTop = 0;
    for (const auto& v : mesh.vertices) {
        farthest = std::max(farthest, glm::length(v.position));
        // The flat middle of the top face spans the inner box (half extent minus the radius).
        if (v.position.y > 0.9999f && std::abs(v.position.x) <= 0.7501f &&
            std::abs(v.position.z) <= 0.7501f) {
            EXPECT_GT(glm::dot(v.normal, glm::vec3(0, 1, 0)), 0.9999f);
            ++flatTop;
        }
    }
    // A sharp corner would sit at sqrt(3); the rounded one at the inner corner plus the radius.
    EXPECT_NEAR(farthest, std::sqrt(3.0f) * 0.75f + 0.25f, 1e-3f);
    // Of the 2 * 4 + 2 = 10 grid lines per direction, just the two innermost lie on the flat part,
    // at -0.75 and 0.75, which gives 2 * 2 vertices.
    EXPECT_EQ(flatTop, 4) << "the flat middle of the top face is one quad";
}

TEST(MeshBuilder, ConeApexAndOpenTorusArc) {
    const auto cone = engine::BuildMesh(MeshDesc::Cone(0.5f, 1.0f, 16));
    // Side normals lean up by the slope: atan(r / h).
    const auto& side = cone.vertices[20];
    // With 16 segments the side has 34 vertices and the base 17, so index 20 is on the side
    // whichever part is stored first. The expected value is r / sqrt(r * r + h * h) = 0.447.
    EXPECT_NEAR(side.normal.y, 0.5f / std::sqrt(1.25f), 1e-4f);

    const auto half = engine::BuildMesh(MeshDesc::Torus(1.0f, 0.1f, 16, 6, 3.14159265f));
    EXPECT_GT(half.boundsMin.z, -0.11f) << "a half arc sweeps from +X through +Z only";
    // The arc's middle lies at +Z, where the ring radius of 1 plus the tube radius of 0.1 gives
    // 1.1. At the open ends the tube reaches z = -0.1 at most.
    EXPECT_NEAR(half.boundsMax.z, 1.1f, 1e-3f);
}

TEST(MeshBuilder, SegmentCountsAreKeptInRange) {
    const auto tiny = engine::BuildMesh(MeshDesc::Sphere(1.0f, 0, -5));
    // Two rings make three rows, and three segments make four vertices per row because of the
    // repeated seam.
    EXPECT_EQ(tiny.vertices.size(), 3u * 4u) << "raised to 3 segments and 2 rings";
    const auto huge = engine::BuildMesh(MeshDesc::Cylinder(1.0f, 1.0f, 1000000));
    // Each segment takes 6 indices on the side and 3 on each of the two caps, 12 together.
    EXPECT_EQ(huge.indices.size(), 512u * 12u) << "capped at 512 segments";
}

TEST(MeshBuilder, GradientColoursRunBottomToTop) {
    const glm::vec4 bottom{1, 0, 0, 1}, top{0, 0, 1, 1};
    const auto mesh = engine::BuildMesh(MeshDesc::Box(glm::vec3(1)).WithGradient(bottom, top));
    for (const auto& v : mesh.vertices) {
        // A box has vertices at its top and bottom only, so each gets one of the end colours
        // exactly and no blend between them.
        EXPECT_EQ(v.colour, v.position.y < 0 ? bottom : top);
    }
    const auto plain = engine::BuildMesh(MeshDesc::Box(glm::vec3(1)));
    for (const auto& v : plain.vertices) {
        EXPECT_EQ(v.colour, glm::vec4(1.0f));
    }
}

/// Distance of `p` from the smooth shape a description stands for (the shapes with curved surfaces).
float ShapeDistance(const MeshDesc& d, glm::vec3 p) {
    // Results are absolute distances, so points inside and outside count alike. A shape without a
    // case gives 0 and would pass any upper limit, so callers should pass shapes handled here.
    switch (d.shape) {
        case engine::MeshShape::Sphere:
            return std::abs(glm::length(p) - d.radius);
        case engine::MeshShape::Capsule: {
            // Half the length of the straight part: a height of 1.2 and a radius of 0.3 give 0.3.
            // Clamping y to it finds the nearest point on the axis segment, which handles the caps
            // and the side in one formula.
            const float centre = d.height * 0.5f - d.radius;
            return std::abs(glm::length(p - glm::vec3(0, std::clamp(p.y, -centre, centre), 0)) - d.radius);
        }
        case engine::MeshShape::Cylinder: {
            // Signed distances to the side and to the caps. Outside, the length of the positive
            // parts counts. Inside, both are negative and the larger one is the nearer surface.
            const glm::vec2 q{glm::length(glm::vec2(p.x, p.z)) - d.radius, std::abs(p.y) - d.height * 0.5f};
            return std::abs(std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))));
        }
        case engine::MeshShape::Torus: {
            // Measures from the ring's centre line. For a torus, `height` holds the tube's radius.
            const glm::vec2 q{glm::length(glm::vec2(p.x, p.z)) - d.radius, p.y};
            return std::abs(glm::length(q) - d.height);
        }
        case engine::MeshShape::RoundedBox: {
            // Offsets from the inner box, which is the full box shrunk by the radius. The rounded
            // surface lies exactly one radius away from it.
            const glm::vec3 q = glm::abs(p) - (d.size * 0.5f - glm::vec3(d.radius));
            return std::abs(glm::length(glm::max(q, glm::vec3(0.0f))) +
                            std::min(std::max({q.x, q.y, q.z}), 0.0f) - d.radius);
        }
        default:
            return 0.0f;
    }
}

/// The farthest any triangle edge's middle lies from the smooth shape.
float FarthestEdgeFromShape(const MeshDesc& desc, const engine::MeshData& mesh) {
    float farthest = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = mesh.vertices[mesh.indices[t + e]].position;
            // The remainder wraps the third edge back to the first corner. The middle of an edge
            // is where a chord lies deepest: on a unit circle cut into 8 segments, that is 1 -
            // cos(22.5 degrees) = 0.076.
            const glm::vec3 b = mesh.vertices[mesh.indices[t + (e + 1) % 3]].position;
            farthest = std::max(farthest, ShapeDistance(desc, (a + b) * 0.5f));
        }
    }
    return farthest;
}

TEST(MeshBuilder, TessellationErrorBoundsHowFarEdgesCutInsideTheShape) {
    const std::vector<std::pair<std::string, MeshDesc>> cases = {
        {"coarse sphere", MeshDesc::Sphere(1.0f, 8, 4)},
        {"head", MeshDesc::Sphere(0.36f, 32, 20)},
        {"capsule", MeshDesc::Capsule(0.3f, 1.2f, 8, 2)},
        {"cylinder", MeshDesc::Cylinder(0.5f, 1.0f, 8)},
        {"torus", MeshDesc::Torus(1.0f, 0.25f, 8, 4)},
        {"rounded box", MeshDesc::RoundedBox({1, 2, 3}, 0.2f, 2)},
    };
    for (const auto& [name, desc] : cases) {
        const float error = engine::TessellationError(desc);
        const float farthest = FarthestEdgeFromShape(desc, engine::BuildMesh(desc));
        // The estimate has to be an upper limit, with 1 percent and a tiny constant left for float
        // rounding.
        EXPECT_LE(farthest, error * 1.01f + 1e-6f) << name;
        // A bound far above what the mesh does would throw detail away for nothing.
        EXPECT_GE(farthest, error * 0.5f) << name;
        MeshDesc finer = desc;
        // Doubling both counts refines the shape in both directions, so the estimate must fall
        // whichever of the two dominates it.
        finer.segments *= 2;
        finer.rings *= 2;
        EXPECT_LT(engine::TessellationError(finer), error) << name;
    }
    EXPECT_EQ(engine::TessellationError(MeshDesc::Box({1, 2, 3})), 0.0f);
    EXPECT_EQ(engine::TessellationError(MeshDesc::Plane(2, 2, 4)), 0.0f);
}

TEST(MeshLibrary, DetailIsTheCoarsestLevelWithinAPixelOfTheFullMesh) {
    engine::MeshLibrary library;
    const MeshDesc desc = MeshDesc::Sphere(0.36f, 32, 20);
    const auto full = library.Get(desc);
    EXPECT_EQ(library.Count(), 1u) << "a level is built when first picked";
    EXPECT_EQ(library.Detail(full, 1e6f), full) << "seen up close: every segment";
    std::size_t previous = library.Mesh(full).indices.size();
    bool coarser = false;
    // Shrinking on screen: never more triangles, and every level stays within the allowance.
    for (float perUnit = 2000.0f; perUnit > 1.0f; perUnit *= 0.8f) {
        const auto level = library.Detail(full, perUnit);
        const auto& mesh = library.Mesh(level);
        EXPECT_LE(mesh.indices.size(), previous) << perUnit << " pixels per unit";
        if (level != full) {
            // The error in units times the pixels per unit gives the error on screen. The full
            // mesh is exempt, since nothing finer exists to replace it.
            EXPECT_LE(FarthestEdgeFromShape(desc, mesh) * perUnit,
                      engine::MeshLibrary::MaxDetailErrorPixels * 1.01f)
                << perUnit << " pixels per unit";
        }
        coarser = coarser || level != full;
        // Carried into the next step, so the count is compared with the last level picked and not
        // with the full mesh.
        previous = mesh.indices.size();
    }
    EXPECT_TRUE(coarser);
    EXPECT_LT(previous * 8, library.Mesh(full).indices.size()) << "a speck on screen is a few triangles";

    // Nothing coarser exists for flat shapes and meshes built elsewhere; unknown ids come back as they are.
    const auto box = library.Get(MeshDesc::Box({1, 1, 1}));
    engine::MeshData triangle;
    triangle.vertices = {{{0, 0, 0}}, {{2, 0, 0}}, {{0, 4, 0}}};
    triangle.indices = {0, 1, 2};
    const auto added = library.Add(triangle);
    // At 0.01 pixels per unit any coarser level would be picked, so getting the same id back means
    // there is none.
    for (const auto id : {box, added, engine::MeshId{}}) {
        EXPECT_EQ(library.Detail(id, 0.01f), id);
    }
}

TEST(MeshLibrary, EqualDescriptionsShareOneMesh) {
    engine::MeshLibrary library;
    const auto a = library.Get(MeshDesc::Sphere(0.5f));
    const std::size_t afterFirst = library.Count();
    const auto b = library.Get(MeshDesc::Sphere(0.5f));
    EXPECT_EQ(library.Count(), afterFirst) << "nothing is built twice, levels of detail included";
    const auto c = library.Get(MeshDesc::Sphere(0.6f));
    // The two zeros compare equal but differ in their bits. A key made from raw bytes would build
    // the box twice, so the lookup has to treat them as one.
    MeshDesc negativeZero = MeshDesc::Box({1, 0.0f, 1});
    MeshDesc positiveZero = MeshDesc::Box({1, -0.0f, 1});
    const auto d = library.Get(negativeZero);
    const std::size_t withBox = library.Count();
    const auto e = library.Get(positiveZero);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(d, e);
    EXPECT_EQ(library.Count(), withBox);
    EXPECT_EQ(&library.Mesh(a), &library.Mesh(b));
}

TEST(MeshLibrary, AddedMeshesGetBoundsAndUnknownIdsThrow) {
    engine::MeshLibrary library;
    engine::MeshData triangle;
    triangle.vertices = {{{0, 0, 0}}, {{2, 0, 0}}, {{0, 4, 0}}};
    triangle.indices = {0, 1, 2};
    const auto id = library.Add(triangle);
    // The triangle came without bounds, so these were worked out from its vertices when it was
    // added.
    EXPECT_EQ(library.Mesh(id).boundsMax, glm::vec3(2, 4, 0));
    // Unlike Get, Add does not look for an equal mesh: the same data added twice gets two ids.
    EXPECT_NE(library.Add(triangle), id);
    EXPECT_FALSE(library.Contains(engine::MeshId{}));
    EXPECT_THROW(library.Mesh(engine::MeshId{}), std::out_of_range);
    // The library holds two meshes by now, so this id lies past them, while the line above tries
    // the default id.
    EXPECT_THROW(library.Mesh(engine::MeshId{7}), std::out_of_range);
}

}  // namespace
