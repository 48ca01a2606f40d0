#pragma once
// The process-wide navigation mesh of the loaded level area and random points on it.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace corvela {

/// How the navigation mesh is built from level geometry (world units).
struct NavMeshBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentHeight = 0.8f;
    float agentRadius = 0.2f;
    float agentMaxClimb = 0.15f;
    float agentMaxSlopeDegrees = 40.0f;
};

/// A solid box-like volume: whatever floor lies inside it (below its top) is not walkable. Geometry is
/// rasterized as surfaces, so without these the floor under a closed box would count as open space.
struct NavMeshVolume {
    /// The volume's outline seen from above, a convex polygon (world x and z; y is ignored).
    std::vector<glm::vec3> footprint;
    float minY = 0.0f;
    float maxY = 0.0f;
};

/// What a navigation mesh is built from: world-space triangles (three vertex indices each) and the solid
/// volumes whose inside is cut away.
struct NavMeshGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<NavMeshVolume> solids;

    /// A box of half extents `half` around `centre` in the local space that `toWorld` places: its twelve
    /// triangles and its volume.
    void AddBox(const glm::mat4& toWorld, glm::vec3 centre, glm::vec3 half);
};

/// One navigation mesh for the whole process (Recast builds it, Detour answers queries), replaced by every
/// Build(). A mesh built once is kept by a key of its geometry and settings, in memory for the run and, once
/// SetKeptFolder() named one, in files, so an area entered again (or in a later run) skips the build. The
/// random-point operations read the triangulation taken by CalculateMesh(). Draws use one process-wide seeded
/// generator. Main thread only.
class NavMeshExtensions {
public:
    /// The navigation mesh as triangles: world vertices, three indices per triangle, one area per triangle.
    struct Triangulation {
        std::vector<glm::vec3> vertices;
        std::vector<int> indices;
        std::vector<int> areas;
    };

    /// Builds the navigation mesh from `geometry` and replaces the previous one. Returns false, leaving no
    /// mesh, when nothing of the geometry is walkable. `shippedName` names the shipped file that may hold
    /// it ("<name>.navmesh"); empty: none.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
                      std::string_view shippedName = {});
    /// Drops the navigation mesh and its triangulation (meshes kept for later builds stay).
    static void Clear();
    /// Keeps built meshes in `folder`/navmeshes/ from now on, and looks there before building; an empty path
    /// keeps them in memory only (the default). A damaged or foreign file is built again and replaced; a
    /// folder that cannot be written only loses the keeping.
    static void SetKeptFolder(std::filesystem::path folder);
    /// Meshes shipped with the content (files as the kept folder holds them, named by the `shippedName` of
    /// Build; read only), looked at after the kept folder, so even a first run skips the builds; a shipped
    /// mesh of other geometry (an area changed since) is never taken. Empty: none (the default).
    static void SetShippedFolder(std::filesystem::path folder);
    /// Forgets the meshes kept in memory (not those in files).
    static void ForgetKept();
    /// True while a navigation mesh exists.
    static bool HasNavMesh();

    /// Takes the navigation mesh's triangulation for the random-point operations (empty without a mesh).
    static void CalculateMesh();
    /// The triangulation CalculateMesh() took.
    static const Triangulation& Mesh();

    /// A random point on a random triangle (chosen by index, not by area). Throws std::logic_error when the
    /// triangulation is empty.
    static glm::vec3 GetRandomPointOnNavMesh();
    /// Up to 30 random mesh points, the first within `radius` of `point`; else PointOnMap of a random
    /// horizontal offset of up to `radius` with a search distance of 5.
    static glm::vec3 RandomPointOnMap(glm::vec3 point, float radius);
    /// `point` moved by a random horizontal offset of up to `radius` (no mesh needed).
    static glm::vec3 RandomPoint(glm::vec3 point, float radius);
    /// The nearest point of the navigation mesh within `maxDistance`, or `point` itself when there is none.
    static glm::vec3 PointOnMap(glm::vec3 point, float maxDistance);
    /// Corner points of the walkable path from `from` to `to` (towards the nearest reachable point when `to`
    /// cannot be reached); empty without a mesh or when `from` is off it.
    static std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to);

    /// The point A + r (B − A) + s (C − B), reflected through the midpoint of A–C when it falls outside the
    /// triangle in the horizontal plane: uniform over the triangle for r, s uniform in [0, 1].
    static glm::vec3 PointOnTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, float r, float s);
    /// Restarts the process-wide generator.
    static void SetSeed(std::uint64_t seed);
};

}  // namespace corvela
