#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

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
        const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(n) < 1e-9f) {
            continue;
        }
        const glm::vec3 average = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(n, average), 0.0f) << "triangle " << t / 3 << " is wound inside out";
        ++facing;
    }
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
        EXPECT_LE(glm::length(v.position - mesh.sphereCentre), mesh.sphereRadius + 1e-5f);
    }
}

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
    EXPECT_EQ(flatTop, 4) << "the flat middle of the top face is one quad";
}

TEST(MeshBuilder, ConeApexAndOpenTorusArc) {
    const auto cone = engine::BuildMesh(MeshDesc::Cone(0.5f, 1.0f, 16));
    // Side normals lean up by the slope: atan(r / h).
    const auto& side = cone.vertices[20];
    EXPECT_NEAR(side.normal.y, 0.5f / std::sqrt(1.25f), 1e-4f);

    const auto half = engine::BuildMesh(MeshDesc::Torus(1.0f, 0.1f, 16, 6, 3.14159265f));
    EXPECT_GT(half.boundsMin.z, -0.11f) << "a half arc sweeps from +X through +Z only";
    EXPECT_NEAR(half.boundsMax.z, 1.1f, 1e-3f);
}

TEST(MeshBuilder, SegmentCountsAreKeptInRange) {
    const auto tiny = engine::BuildMesh(MeshDesc::Sphere(1.0f, 0, -5));
    EXPECT_EQ(tiny.vertices.size(), 3u * 4u) << "raised to 3 segments and 2 rings";
    const auto huge = engine::BuildMesh(MeshDesc::Cylinder(1.0f, 1.0f, 1000000));
    EXPECT_EQ(huge.indices.size(), 512u * 12u) << "capped at 512 segments";
}

TEST(MeshBuilder, GradientColoursRunBottomToTop) {
    const glm::vec4 bottom{1, 0, 0, 1}, top{0, 0, 1, 1};
    const auto mesh = engine::BuildMesh(MeshDesc::Box(glm::vec3(1)).WithGradient(bottom, top));
    for (const auto& v : mesh.vertices) {
        EXPECT_EQ(v.colour, v.position.y < 0 ? bottom : top);
    }
    const auto plain = engine::BuildMesh(MeshDesc::Box(glm::vec3(1)));
    for (const auto& v : plain.vertices) {
        EXPECT_EQ(v.colour, glm::vec4(1.0f));
    }
}

TEST(MeshLibrary, EqualDescriptionsShareOneMesh) {
    engine::MeshLibrary library;
    const auto a = library.Get(MeshDesc::Sphere(0.5f));
    const auto b = library.Get(MeshDesc::Sphere(0.5f));
    const auto c = library.Get(MeshDesc::Sphere(0.6f));
    MeshDesc negativeZero = MeshDesc::Box({1, 0.0f, 1});
    MeshDesc positiveZero = MeshDesc::Box({1, -0.0f, 1});
    const auto d = library.Get(negativeZero);
    const auto e = library.Get(positiveZero);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(d, e);
    EXPECT_EQ(library.Count(), 3u);
    EXPECT_EQ(&library.Mesh(a), &library.Mesh(b));
}

TEST(MeshLibrary, AddedMeshesGetBoundsAndUnknownIdsThrow) {
    engine::MeshLibrary library;
    engine::MeshData triangle;
    triangle.vertices = {{{0, 0, 0}}, {{2, 0, 0}}, {{0, 4, 0}}};
    triangle.indices = {0, 1, 2};
    const auto id = library.Add(triangle);
    EXPECT_EQ(library.Mesh(id).boundsMax, glm::vec3(2, 4, 0));
    EXPECT_NE(library.Add(triangle), id);
    EXPECT_FALSE(library.Contains(engine::MeshId{}));
    EXPECT_THROW(library.Mesh(engine::MeshId{}), std::out_of_range);
    EXPECT_THROW(library.Mesh(engine::MeshId{7}), std::out_of_range);
}

}  // namespace
