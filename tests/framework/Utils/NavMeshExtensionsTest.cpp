// The navigation mesh built from box geometry, and random points on it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "framework/Utils/NavMeshExtensions.h"
#include "tests/support/TestSupport.h"

namespace {

using corvela::NavMeshExtensions;

/// Whether `p` lies in triangle abc seen from above (with a little slack for rounding).
bool InsideFromAbove(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The cross product in the xz plane: its sign says on which side of the edge from o to u the
    // point v lies, whatever the heights. For the triangle used below and p = (1.6, 0, 0.9) the
    // three results are 1.8, 1.2 and 3.0, all of one sign, so p is inside.
    auto side = [](glm::vec3 o, glm::vec3 u, glm::vec3 v) {
        return (u.x - o.x) * (v.z - o.z) - (u.z - o.z) * (v.x - o.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < -1e-5f || d2 < -1e-5f || d3 < -1e-5f;
    const bool positive = d1 > 1e-5f || d2 > 1e-5f || d3 > 1e-5f;
    // Mixed signs mean outside. Looking for a mix, not for one particular sign, makes the winding
    // of the triangle irrelevant, and a point on an edge passes because tiny values count for
    // neither side.
    return !(negative && positive);
}

// Reflection turns the point about the midpoint of AC. With r = 0.2 and s = 0.9 the raw point is
// (0.4, 0, 2.7), and a + c − raw brings it back to (1.6, 0, 0.3). Pairs with r equal to s lie on
// AC itself and must come back unchanged.
TEST(NavMeshTriangleTest, ARandomPointLiesInsideItsTriangleAlsoAfterReflection) {
    const glm::vec3 a{0, 0, 0}, b{2, 0, 0}, c{2, 0, 3};
    struct Case {
        float r, s;
        bool reflected;
    };
    // p = A + r(B − A) + s(C − B) leaves the triangle where s > r.
    for (const Case k : {Case{0.8f, 0.3f, false}, Case{0.2f, 0.9f, true}, Case{0.0f, 1.0f, true},
                         Case{1.0f, 1.0f, false}, Case{0.5f, 0.5f, false}, Case{0.01f, 0.99f, true}}) {
        const glm::vec3 raw = a + k.r * (b - a) + k.s * (c - b);
        const glm::vec3 p = NavMeshExtensions::PointOnTriangle(a, b, c, k.r, k.s);
        EXPECT_TRUE(InsideFromAbove(p, a, b, c)) << k.r << ", " << k.s;
        EXPECT_EQ(p != raw, k.reflected) << k.r << ", " << k.s;
        if (k.reflected) {
            EXPECT_NEAR(glm::distance(p, a + c - raw), 0.0f, 1e-5f);
        }
    }
}

// The mesh and the random seed are static state of NavMeshExtensions, so both are set again for
// each test and the mesh is cleared afterwards.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 10 × 10 floor (top at y = 0) with a 2 × 2 pillar in its middle.
        corvela::NavMeshGeometry geometry;
        // The two vectors are a box's centre and half extents: the floor spans y from −0.2 to 0,
        // the pillar from 0 to 2.
        geometry.AddBox(glm::mat4(1.0f), {0, -0.1f, 0}, {5, 0.1f, 5});
        geometry.AddBox(glm::mat4(1.0f), {0, 1.0f, 0}, {1, 1.0f, 1});
        NavMeshExtensions::SetSeed(7);
        ASSERT_TRUE(NavMeshExtensions::Build(geometry));
        NavMeshExtensions::CalculateMesh();
    }
    void TearDown() override { NavMeshExtensions::Clear(); }
};

TEST_F(NavMeshTest, RandomPointsLieOnTheFloorAroundThePillarOrOnItsTop) {
    ASSERT_FALSE(NavMeshExtensions::Mesh().indices.empty());
    EXPECT_EQ(NavMeshExtensions::Mesh().indices.size(), 3 * NavMeshExtensions::Mesh().areas.size());
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = NavMeshExtensions::GetRandomPointOnNavMesh();
        EXPECT_LE(std::abs(p.x), 5.0f);
        EXPECT_LE(std::abs(p.z), 5.0f);
        // On the floor or on the pillar's top (a walkable island of its own): the floor inside the closed
        // pillar is not walkable.
        const bool overPillar = std::abs(p.x) < 1.0f && std::abs(p.z) < 1.0f;
        EXPECT_NEAR(p.y, overPillar ? 2.0f : 0.0f, 0.15f) << p.x << ", " << p.z;
    }
}

TEST_F(NavMeshTest, RandomPointOnMapFallsBackToASampledPointNearTheMeshOrToThePointItself) {
    // Nothing of the mesh within a hair of a point above the floor: a sample near it, put on the mesh.
    const glm::vec3 above{3.0f, 0.5f, 3.0f};
    // The floor is 0.5 below and the radius is 0.01, so a direct lookup at the point itself cannot
    // reach the mesh.
    const glm::vec3 near = NavMeshExtensions::RandomPointOnMap(above, 0.01f);
    EXPECT_NEAR(near.y, 0.0f, 0.15f);
    EXPECT_NEAR(glm::length(glm::vec2(near.x - above.x, near.z - above.z)), 0.0f, 0.05f);
    // No mesh within 5 of a point far away: the sampled point itself, at the point's height.
    const glm::vec3 far{100.0f, 0.0f, 100.0f};
    // The floor's nearest corner, (5, 0, 5), is about 134 away. The sample moves in x and z but
    // keeps the height, hence the exact comparison of y.
    const glm::vec3 back = NavMeshExtensions::RandomPointOnMap(far, 0.5f);
    EXPECT_EQ(back.y, far.y);
    EXPECT_LE(glm::length(glm::vec2(back.x - far.x, back.z - far.z)), 0.5f + 1e-5f);
    EXPECT_EQ(NavMeshExtensions::PointOnMap(far, 5.0f), far);
}

TEST_F(NavMeshTest, APathGoesAroundThePillar) {
    const auto path = NavMeshExtensions::FindPath({-3, 0, 0}, {3, 0, 0});
    // Start and end alone would be two points, the line along z = 0 through the pillar; a third
    // one means a detour.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the pillar";
    for (const auto& corner : path) EXPECT_FALSE(std::abs(corner.x) < 1.0f && std::abs(corner.z) < 1.0f);
    EXPECT_NEAR(glm::distance(path.back(), glm::vec3(3, 0, 0)), 0.0f, 0.2f);
}

/// The floor-and-pillar geometry moved by `offset` (another key for each offset).
corvela::NavMeshGeometry FloorWithPillar(float offset = 0.0f) {
    // An offset of 2 puts the floor over x from −3 to 7 and the pillar over 1 to 3, with the sizes
    // unchanged.
    corvela::NavMeshGeometry geometry;
    geometry.AddBox(glm::mat4(1.0f), {offset, -0.1f, 0}, {5, 0.1f, 5});
    geometry.AddBox(glm::mat4(1.0f), {offset, 1.0f, 0}, {1, 1.0f, 1});
    return geometry;
}

/// What can be seen of the current mesh: its triangulation and a path around the pillar.
std::vector<float> Seen() {
    // The triangulation is recalculated first, because Mesh() is read here right after a Build.
    // Vertices, indices and path corners share one flat list, so a single exact comparison covers
    // them all.
    NavMeshExtensions::CalculateMesh();
    std::vector<float> out;
    const auto& mesh = NavMeshExtensions::Mesh();
    for (const auto& v : mesh.vertices) out.insert(out.end(), {v.x, v.y, v.z});
    for (int i : mesh.indices) out.push_back(static_cast<float>(i));
    for (const auto& p : NavMeshExtensions::FindPath({-3, 0, 0}, {3, 0, 0}))
        out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

std::vector<std::filesystem::path> KeptFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overload gives an empty range for a missing folder instead of throwing, so a
    // folder never written to reads as no files.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "navmeshes", ec))
        files.push_back(entry.path());
    return files;
}

class KeptNavMeshTest : public ::testing::Test {
protected:
    // Builds the reference the tests compare with. Memory is emptied before, so a mesh left by an
    // earlier test cannot pose as the reference, and again after, so a test's first Build cannot
    // be answered from memory.
    void SetUp() override {
        NavMeshExtensions::ForgetKept();
        NavMeshExtensions::SetKeptFolder({});
        ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
        built = Seen();
        ASSERT_FALSE(built.empty());
        NavMeshExtensions::ForgetKept();
    }
    // The folder settings are static and outlast the fixture's temporary folder, so they are reset
    // here before another test can run with them.
    void TearDown() override {
        NavMeshExtensions::SetKeptFolder({});
        NavMeshExtensions::SetShippedFolder({});
        NavMeshExtensions::ForgetKept();
        NavMeshExtensions::Clear();
    }
    std::vector<float> built;
    testing_support::TempDir data;
};

TEST_F(KeptNavMeshTest, AKeptMeshIsTheMeshTheBuildMakes) {
    NavMeshExtensions::SetKeptFolder(data.Path());
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    EXPECT_EQ(Seen(), built) << "built and kept";
    ASSERT_EQ(KeptFiles(data.Path()).size(), 1u);

    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar(2.0f)));
    EXPECT_NE(Seen(), built) << "other geometry, another mesh";
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    EXPECT_EQ(Seen(), built) << "from memory";

    // A rebuild would rename a fresh file over the kept one.
    const auto inode = [](const std::filesystem::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    std::vector<ino_t> inodes;
    for (const auto& file : KeptFiles(data.Path())) inodes.push_back(inode(file));
    NavMeshExtensions::ForgetKept();
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    EXPECT_EQ(Seen(), built) << "from the file";
    ASSERT_EQ(KeptFiles(data.Path()).size(), 2u);
    for (size_t i = 0; i < inodes.size(); ++i)
        EXPECT_EQ(inode(KeptFiles(data.Path())[i]), inodes[i]) << "read, not built and written again";
}

TEST_F(KeptNavMeshTest, ADamagedOrForeignFileIsBuiltAgainAndReplaced) {
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A well-formed file for other geometry, built in a folder of its own so that data holds just
    // the one file to be damaged.
    testing_support::TempDir elsewhere;
    NavMeshExtensions::SetKeptFolder(elsewhere.Path());
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar(2.0f)));
    ASSERT_EQ(KeptFiles(elsewhere.Path()).size(), 1u);
    const std::string foreign = read(KeptFiles(elsewhere.Path()).front());
    NavMeshExtensions::SetKeptFolder(data.Path());
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    ASSERT_EQ(KeptFiles(data.Path()).size(), 1u);
    const auto ours = KeptFiles(data.Path()).front();
    const std::string good = read(ours);

    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const auto changed = [](std::string bytes, std::size_t at) {
        // XOR with a non-zero mask changes the byte whatever it held, and the length stays the
        // same.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        return bytes;
    };
    // The cases cover a wrong length, changed contents at the right length, and a file that is
    // intact in itself but belongs to other geometry.
    const Case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"torn", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"a byte changed", [&](const std::string& b) { return changed(b, b.size() - 9); }},
        {"longer", [](const std::string& b) { return b + "x"; }},
        {"another magic", [&](const std::string& b) { return changed(b, 0); }},
        {"another mesh's file", [&](const std::string&) { return std::string(foreign); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshExtensions::ForgetKept();
        // Each case starts from the good bytes, so damage does not pile up. The temporary stream
        // closes at the end of the statement, so the file is complete before Build reads it.
        std::ofstream(ours, std::ios::binary | std::ios::trunc) << c.damage(good);
        ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
        EXPECT_EQ(Seen(), built);
        EXPECT_EQ(read(ours), good) << "replaced by the rebuilt mesh";
    }
}

TEST_F(KeptNavMeshTest, AShippedMeshIsTakenOnlyForTheGeometryItWasBuiltFrom) {
    testing_support::TempDir shipped;
    NavMeshExtensions::SetKeptFolder(data.Path());
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    ASSERT_EQ(KeptFiles(data.Path()).size(), 1u);
    std::filesystem::copy_file(KeptFiles(data.Path()).front(), shipped.Path() / "Floor.navmesh");

    testing_support::TempDir later;
    // A fresh kept folder and emptied memory leave the shipped file as the only ready-made mesh;
    // if Build did not take it, a new file would appear here.
    NavMeshExtensions::SetKeptFolder(later.Path());
    NavMeshExtensions::SetShippedFolder(shipped.Path());
    NavMeshExtensions::ForgetKept();
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar(), {}, "Floor"));
    EXPECT_EQ(Seen(), built);
    EXPECT_TRUE(KeptFiles(later.Path()).empty()) << "taken from the shipped file, nothing built";

    // The floor moved since its mesh was shipped.
    NavMeshExtensions::ForgetKept();
    // The name still matches but the geometry does not, so the shipped file has to be passed over
    // and the mesh built.
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar(2.0f), {}, "Floor"));
    EXPECT_NE(Seen(), built);
    EXPECT_EQ(KeptFiles(later.Path()).size(), 1u) << "built and kept";
    NavMeshExtensions::SetShippedFolder({});
}

TEST_F(KeptNavMeshTest, AFolderThatCannotBeWrittenOnlyLosesTheKeeping) {
    // A plain file of this name keeps a directory from being created, whatever rights the user
    // has. With memory emptied between the two calls, the second Build has nothing kept to fall
    // back on.
    std::ofstream(data.Path() / "navmeshes") << "a file where the folder would be";
    NavMeshExtensions::SetKeptFolder(data.Path());
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    EXPECT_EQ(Seen(), built);
    NavMeshExtensions::ForgetKept();
    ASSERT_TRUE(NavMeshExtensions::Build(FloorWithPillar()));
    EXPECT_EQ(Seen(), built);
}

// Empty geometry makes Build return false, not throw. After that CalculateMesh must cope with
// having no mesh, a random point is an error, and a path is simply empty.
TEST(NavMeshWithoutGeometryTest, NothingWalkableLeavesNoMeshAndRandomPointsRefuse) {
    EXPECT_FALSE(NavMeshExtensions::Build({}));
    NavMeshExtensions::CalculateMesh();
    EXPECT_FALSE(NavMeshExtensions::HasNavMesh());
    EXPECT_THROW(NavMeshExtensions::GetRandomPointOnNavMesh(), std::logic_error);
    EXPECT_TRUE(NavMeshExtensions::FindPath({0, 0, 0}, {1, 0, 0}).empty());
}

}  // namespace
