/*
 * Builds one process-wide navigation mesh with Recast, queries it with Detour, and picks random
 * points on it. Build hashes its input to a key and looks for finished mesh data in memory, then
 * in the kept folder, then in the shipped file, before running the full Recast build; whichever
 * source is used, Adopt installs the data. Point snapping and path finding need just that
 * installed mesh, while picking random triangles also needs CalculateMesh to be called after
 * Build. All of them share the state returned by Shared().
 */
#include "framework/Utils/NavMeshExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/base/Fnv1a.h"
#include "engine/base/KeptFile.h"
#include "engine/base/Log.h"
#include "engine/base/SeededRandom.h"

namespace corvela {

namespace {

// Given to each polygon built here. Detour's default query filter passes polygons with at least
// one flag set, so a polygon left at 0 would be invisible to queries.
constexpr unsigned short WalkableFlag = 1;
// Caps both the polygons of a path and its corner points; a longer route is cut off and treated as
// a partial path.
constexpr int MaxPathPolys = 256;
// Raised whenever BuildData() changes what it makes from the same geometry, so no kept mesh of the old build
// is taken for a new one.
constexpr std::uint32_t BuildFormat = 1;
constexpr engine::KeptFile::Magic KeptMagic{'D', 'R', 'W', 'N', 'A', 'V', 'M', '1'};
// An area's mesh is tens of kilobytes; far more is a damaged file.
constexpr std::size_t MaxKeptBytes = 16u << 20;
// A level loop revisits a handful of areas; older meshes make room.
constexpr std::size_t KeptInMemory = 8;

using MeshData = std::vector<unsigned char>;

// One deleter for both Detour types, which must go back through Detour's own free functions.
struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The query keeps a raw pointer to the mesh, so it is declared after it and destroyed before it.
struct State {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshFree> query;
    NavMeshExtensions::Triangulation triangulation;
    engine::SeededRandom random{0x4E41u};
    std::filesystem::path keptFolder;
    std::filesystem::path shippedFolder;
    std::deque<std::pair<std::uint64_t, std::shared_ptr<const MeshData>>> kept;
};

State& Shared() {
    static State state;
    return state;
}

/// Frees the Recast build intermediates whatever way the build ends.
struct RecastBuild {
    // False turns off Recast's logging and timers.
    rcContext context{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Draws from the cube around the unit sphere until a point falls inside; about 52% do, so two
// draws are typical. Flattening a sphere to x and y makes points near the centre more likely than
// near the rim.
glm::vec3 InUnitCircle(engine::SeededRandom& random) {
    // The x and y of a point uniform in the unit sphere.
    for (;;) {
        const glm::vec3 p{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Picks a triangle by index, without regard to its area, so regions cut into many small triangles
// are drawn more often than large flat ones.
glm::vec3 RandomOnRandomTriangle() {
    auto& state = Shared();
    const auto& mesh = state.triangulation;
    const size_t count = mesh.indices.size() / 3;
    if (count == 0)
        throw std::logic_error(
            "NavMeshExtensions: no navigation mesh triangles (call CalculateMesh() once a mesh is built)");
    // With 4 triangles a draw of 0.6 gives 2.4, so index 2. The min guards against a product that
    // rounds up to the count itself.
    const size_t t =
        std::min(count - 1, static_cast<size_t>(state.random.Unit() * static_cast<float>(count)));
    const float r = state.random.Unit();
    const float s = state.random.Unit();
    return NavMeshExtensions::PointOnTriangle(mesh.vertices[mesh.indices[3 * t]],
                                              mesh.vertices[mesh.indices[3 * t + 1]],
                                              mesh.vertices[mesh.indices[3 * t + 2]], r, s);
}

/// The convex outline, seen from above, of `points` (monotone chain over x and z).
std::vector<glm::vec3> Outline(std::vector<glm::vec3> points) {
    // Sorting by x, then z, lets one pass forward and one pass back each build one side of the
    // outline.
    std::sort(points.begin(), points.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The two passes together write at most twice the number of points before the trim at the end.
    std::vector<glm::vec3> hull(2 * points.size());
    size_t k = 0;
    // Popping on a cross product of 0 also drops duplicates and points on a straight edge. The
    // eight corners of an upright box fall on four places seen from above, and four outline points
    // remain.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // Starting the limit at k + 1 keeps the way back from popping points of the finished first
    // side.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    // The way back ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

// Appends eight corners, twelve triangles and one solid volume. The corners are transformed first,
// so a rotated box gets its true footprint and world height range.
void NavMeshGeometry::AddBox(const glm::mat4& toWorld, glm::vec3 centre, glm::vec3 half) {
    // Taken before the corners are added: the face table counts from 0, and this shifts it past
    // the vertices of earlier shapes.
    const int base = static_cast<int>(vertices.size());
    NavMeshVolume volume{{}, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 6 lies at -x, +y, +z. The
        // face table relies on this numbering.
        const glm::vec3 corner = centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        vertices.emplace_back(toWorld * glm::vec4(corner, 1.0f));
        volume.minY = std::min(volume.minY, vertices.back().y);
        volume.maxY = std::max(volume.maxY, vertices.back().y);
    }
    volume.footprint = Outline({vertices.begin() + base, vertices.end()});
    solids.push_back(std::move(volume));
    // Faces wound so that Recast sees the top (+y) face as walkable, counter-clockwise seen from outside.
    static constexpr int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                         {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

namespace {

/// The key of what Build() makes of `geometry` with `s`: every input of the build and its format.
std::uint64_t KeyOf(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    // Hashes raw bytes, so the same shape with its vertices in another order gets another key. A
    // new build setting must be added here too, or meshes built with different values of it would
    // share a key.
    engine::Fnv1a hash;
    const std::uint32_t versions[] = {BuildFormat, DT_NAVMESH_VERSION};
    hash.Bytes(versions, sizeof versions);
    const float knobs[] = {s.cellSize,    s.cellHeight,    s.agentHeight,
                           s.agentRadius, s.agentMaxClimb, s.agentMaxSlopeDegrees};
    hash.Bytes(knobs, sizeof knobs);
    auto points = [&hash](const std::vector<glm::vec3>& list) {
        // The length goes in ahead of the points, so moving a point from one list to the next
        // changes the key.
        const std::uint64_t count = list.size();
        hash.Bytes(&count, sizeof count);
        for (const auto& p : list) {
            const float xyz[] = {p.x, p.y, p.z};
            hash.Bytes(xyz, sizeof xyz);
        }
    };
    points(geometry.vertices);
    const std::uint64_t indices = geometry.triangles.size();
    hash.Bytes(&indices, sizeof indices);
    hash.Bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    for (const auto& volume : geometry.solids) {
        points(volume.footprint);
        const float heights[] = {volume.minY, volume.maxY};
        hash.Bytes(heights, sizeof heights);
    }
    return hash.Value();
}

std::string KeptName(std::uint64_t key) {
    // Padded to 16 hex digits: key 255 becomes 00000000000000ff.navmesh.
    return fmt::format("{:016x}.navmesh", key);
}

/// Recast's build of `geometry` as Detour's mesh data; nothing when no part of it is walkable.
std::optional<MeshData> BuildData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    const auto& vertices = geometry.vertices;
    const auto& triangles = geometry.triangles;
    const auto& solids = geometry.solids;
    if (vertices.empty() || triangles.size() < 3) return std::nullopt;
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (const auto& v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(triangles.size() / 3);

    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With cells of 0.25, a height of 1.9 gives 8, a climb of 0.4 gives 1 and a radius of 0.6
    // gives 3.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Turns 12 world units into cells: 48 at a cell size of 0.25.
    config.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    config.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size follows the cell size: 64 cells of
    // 0.25 by 0.25 cover 4 square units.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Detour's polygons hold at most six corners; a larger value would make dtCreateNavMeshData
    // fail.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = s.cellSize * 6.0f;
    config.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // Owns the intermediates, so the early returns below need no cleanup of their own.
    RecastBuild build;
    auto* ctx = &build.context;
    if (!rcCreateHeightfield(ctx, *build.solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch))
        return std::nullopt;
    // Starts as 0, Recast's null area; marking changes just the triangles whose slope is within
    // the limit, and the rest are rasterized as unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(ctx, config.walkableSlopeAngle, verts.data(), vertexCount, triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(ctx, verts.data(), vertexCount, triangles.data(), areas.data(), triangleCount,
                              *build.solid, config.walkableClimb))
        return std::nullopt;
    // The filters run before the compact heightfield is built, because that step takes over the
    // walkable marks they leave. The first one adds marks on low steps, the next two remove them
    // at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(ctx, config.walkableClimb, *build.solid);
    rcFilterLedgeSpans(ctx, config.walkableHeight, config.walkableClimb, *build.solid);
    rcFilterWalkableLowHeightSpans(ctx, config.walkableHeight, *build.solid);
    if (!rcBuildCompactHeightfield(ctx, config.walkableHeight, config.walkableClimb, *build.solid,
                                   *build.compact))
        return std::nullopt;
    // Rasterizing fills in surfaces, not volumes, so the floor inside a hollow box could pass as
    // walkable. With a box from 0 to 3 and a climb of 0.4, the blocked range is -0.4 to 2.6, which
    // leaves the top at 3 untouched.
    for (const auto& volume : solids) {
        // Fewer than three points enclose no area, as with a box flattened to a line seen from
        // above.
        if (volume.footprint.size() < 3) continue;
        std::vector<float> outline;
        for (const auto& p : volume.footprint) outline.insert(outline.end(), {p.x, p.y, p.z});
        // The top stays walkable: only what lies below it (by more than a step) is inside.
        rcMarkConvexPolyArea(ctx, outline.data(), static_cast<int>(volume.footprint.size()),
                             volume.minY - s.agentMaxClimb, volume.maxY - s.agentMaxClimb, RC_NULL_AREA,
                             *build.compact);
    }
    // Each stage reads what the one before it produced, and the chain stops at the first failure.
    // Erosion comes after the solids are marked, so the agent's radius is kept clear around them
    // as well.
    if (!rcErodeWalkableArea(ctx, config.walkableRadius, *build.compact) ||
        !rcBuildDistanceField(ctx, *build.compact) ||
        !rcBuildRegions(ctx, *build.compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(ctx, *build.compact, config.maxSimplificationError, config.maxEdgeLen,
                         *build.contours) ||
        !rcBuildPolyMesh(ctx, *build.contours, config.maxVertsPerPoly, *build.polys) ||
        !rcBuildPolyMeshDetail(ctx, *build.polys, *build.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *build.detail))
        return std::nullopt;
    if (build.polys->npolys == 0) return std::nullopt;
    // Recast leaves the flags at 0, which the default query filter would reject.
    for (int i = 0; i < build.polys->npolys; ++i) build.polys->flags[i] = WalkableFlag;

    // The parameters only point into the Recast buffers, so the build object must outlive
    // dtCreateNavMeshData, which copies them into one block.
    dtNavMeshCreateParams params{};
    params.verts = build.polys->verts;
    params.vertCount = build.polys->nverts;
    params.polys = build.polys->polys;
    params.polyAreas = build.polys->areas;
    params.polyFlags = build.polys->flags;
    params.polyCount = build.polys->npolys;
    params.nvp = build.polys->nvp;
    params.detailMeshes = build.detail->meshes;
    params.detailVerts = build.detail->verts;
    params.detailVertsCount = build.detail->nverts;
    params.detailTris = build.detail->tris;
    params.detailTriCount = build.detail->ntris;
    // Detour takes the agent's sizes in world units here, not the cell counts given to Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, build.polys->bmin);
    rcVcopy(params.bmax, build.polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return std::nullopt;
    // Copied into a vector so that Detour's allocation can be returned at once with dtFree.
    MeshData out(data, data + size);
    dtFree(data);
    return out;
}

/// Makes `data` the process's mesh; false when Detour refuses it (a file of another Detour, say).
bool Adopt(const MeshData& data) {
    // Detour frees the tile data it is given; the kept copy stays ours.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands the copy to the mesh only when init succeeds; on failure it is still
    // ours to free.
    if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        return false;
    }
    // 2048 limits the nodes one search may use. If the query fails, the local mesh pointer frees
    // both the mesh and its data.
    std::unique_ptr<dtNavMeshQuery, NavMeshFree> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return false;
    auto& state = Shared();
    // The shared state changes only here, once mesh and query both exist, so a failed attempt
    // leaves it as it was.
    state.mesh = std::move(mesh);
    state.query = std::move(query);
    return true;
}

// A hit does not move the entry, so age in the list counts from insertion, not from last use.
std::shared_ptr<const MeshData> KeptInMemoryFor(std::uint64_t key) {
    for (const auto& [k, data] : Shared().kept)
        if (k == key) return data;
    return nullptr;
}

void KeepInMemory(std::uint64_t key, std::shared_ptr<const MeshData> data) {
    auto& kept = Shared().kept;
    // At eight entries the oldest goes first. Callers holding its shared pointer keep the bytes
    // alive.
    if (kept.size() >= KeptInMemory) kept.pop_front();
    kept.emplace_back(key, std::move(data));
}

/// The mesh kept in `file` for `key`, made the process's; false when there is none Detour takes.
bool AdoptKept(const std::filesystem::path& file, std::uint64_t key) {
    auto bytes = engine::KeptFile::Read(file, KeptMagic, key, MaxKeptBytes);
    if (bytes) {
        auto data = std::make_shared<const MeshData>(std::move(*bytes));
        if (Adopt(*data)) {
            // The bytes enter the memory list after Detour has accepted them, so a refused file is
            // not remembered.
            KeepInMemory(key, std::move(data));
            return true;
        }
    }
    // Reached when reading gave nothing or Detour refused the data. A file that was never there is
    // normal and is not logged; the error code overload keeps the check from throwing.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        engine::Log::Info(
            fmt::format("NavMeshExtensions: the kept mesh {} is damaged or of another build", file.string()));
    }
    return false;
}

}  // namespace

bool NavMeshExtensions::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                              std::string_view shippedName) {
    // Clearing first means that a false return leaves no mesh at all, not the previous one. It
    // also empties the triangulation, which Build does not refill.
    Clear();
    if (geometry.vertices.empty() || geometry.triangles.size() < 3) return false;
    auto& state = Shared();
    const std::uint64_t key = KeyOf(geometry, settings);
    if (auto data = KeptInMemoryFor(key); data && Adopt(*data)) return true;
    std::filesystem::path file;
    if (!state.keptFolder.empty()) {
        file = state.keptFolder / "navmeshes" / KeptName(key);
        if (AdoptKept(file, key)) return true;
    }
    // A shipped mesh is remembered in memory but not copied to the kept folder.
    if (!state.shippedFolder.empty() && !shippedName.empty() &&
        AdoptKept(state.shippedFolder / (std::string(shippedName) + ".navmesh"), key))
        return true;
    auto built = BuildData(geometry, settings);
    if (!built) return false;
    auto data = std::make_shared<const MeshData>(std::move(*built));
    if (!Adopt(*data)) return false;
    // Written after Adopt, so data Detour refused never reaches the disk. An empty path means that
    // no kept folder is set.
    if (!file.empty()) engine::KeptFile::Write(file, KeptMagic, key, *data);
    KeepInMemory(key, std::move(data));
    return true;
}

void NavMeshExtensions::Clear() {
    auto& state = Shared();
    // The query goes before the mesh it points to. The memory list, the folders and the random
    // generator are left alone.
    state.query.reset();
    state.mesh.reset();
    state.triangulation = {};
}

void NavMeshExtensions::SetKeptFolder(std::filesystem::path folder) {
    // An empty path turns off both reading and writing of kept meshes.
    Shared().keptFolder = std::move(folder);
}

void NavMeshExtensions::SetShippedFolder(std::filesystem::path folder) {
    // An empty path makes Build skip the shipped file even when it is given a name.
    Shared().shippedFolder = std::move(folder);
}

void NavMeshExtensions::ForgetKept() {
    // Drops the meshes held in memory; files on disk and the installed mesh stay.
    Shared().kept.clear();
}

bool NavMeshExtensions::HasNavMesh() {
    return Shared().mesh != nullptr;
}

void NavMeshExtensions::CalculateMesh() {
    auto& state = Shared();
    // Emptied before the mesh check, so calling this without a mesh leaves no triangles of an
    // earlier one.
    state.triangulation = {};
    if (!state.mesh) return;
    const dtNavMesh& mesh = *state.mesh;
    auto& out = state.triangulation;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Unused tile slots have no header.
        if (!tile || !tile->header) continue;
        // Polygon corners are numbered within their tile; this offset turns them into indices of
        // the joined vertex list.
        const int base = static_cast<int>(out.vertices.size());
        for (int v = 0; v < tile->header->vertCount; ++v) {
            const float* p = &tile->verts[v * 3];
            out.vertices.emplace_back(p[0], p[1], p[2]);
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections share the polygon array but are links between two points, with
            // no surface to cover.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // Polygons are convex: a fan from the first corner covers each exactly.
            for (int k = 2; k < poly.vertCount; ++k) {
                // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. Three indices and one
                // area are added per triangle, so area i belongs to indices 3i to 3i + 2.
                out.indices.insert(out.indices.end(),
                                   {base + poly.verts[0], base + poly.verts[k - 1], base + poly.verts[k]});
                out.areas.push_back(poly.getArea());
            }
        }
    }
}

const NavMeshExtensions::Triangulation& NavMeshExtensions::Mesh() {
    // A reference into the shared state: CalculateMesh and Clear change what it shows.
    return Shared().triangulation;
}

glm::vec3 NavMeshExtensions::PointOnTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, float r, float s) {
    // For r and s from 0 to 1 this covers a parallelogram, half of it outside the triangle. With a
    // (0,0,0), b (1,0,0), c (1,0,1), r 0.25 and s 0.75, p is (0.25,0,0.75), which lies outside.
    glm::vec3 p = a + r * (b - a) + s * (c - b);
    // Barycentric coordinates of p in the horizontal plane.
    const glm::vec2 v0{b.x - a.x, b.z - a.z}, v1{c.x - a.x, c.z - a.z}, v2{p.x - a.x, p.z - a.z};
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle that is a line or a point seen from above has no usable coordinates; returning
    // early avoids dividing by nearly 0.
    if (std::abs(denominator) < 1e-12f) return p;
    const float v = (d11 * d20 - d01 * d21) / denominator;
    const float w = (d00 * d21 - d01 * d20) / denominator;
    const float u = 1.0f - v - w;
    // Mirrors an outside point through the middle of edge a-c, back into the triangle:
    // (0.25,0,0.75) becomes (0.75,0,0.25). Folding instead of redrawing keeps the spread even.
    if (u < 0.0f || v < 0.0f || w < 0.0f) p = a + c - p;
    return p;
}

glm::vec3 NavMeshExtensions::GetRandomPointOnNavMesh() {
    // Throws std::logic_error while the triangulation is empty.
    return RandomOnRandomTriangle();
}

glm::vec3 NavMeshExtensions::RandomPointOnMap(glm::vec3 point, float radius) {
    // Without triangles the draws would throw, so the method goes straight to the fallback.
    if (!Shared().triangulation.indices.empty()) {
        for (int i = 0; i < 30; ++i) {
            const glm::vec3 candidate = RandomOnRandomTriangle();
            if (glm::distance(candidate, point) <= radius) return candidate;
        }
    }
    // After 30 misses, as with a small radius on a large map, a point near the centre is snapped
    // to the mesh. Snapping may move it up to 5 units, so the result can lie outside the radius.
    return PointOnMap(RandomPoint(point, radius), 5.0f);
}

glm::vec3 NavMeshExtensions::RandomPoint(glm::vec3 point, float radius) {
    const glm::vec3 s = InUnitCircle(Shared().random);
    // The sample's y becomes the offset in z, and the height stays that of the given point.
    return {point.x + s.x * radius, point.y, point.z + s.y * radius};
}

glm::vec3 NavMeshExtensions::PointOnMap(glm::vec3 point, float maxDistance) {
    auto& state = Shared();
    // Written as a negation so that a NaN distance also returns the point unchanged.
    if (!state.query || !(maxDistance > 0.0f)) return point;
    const dtQueryFilter filter;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the search box holds no polygon; a reference of 0 tells
    // that case apart.
    if (dtStatusFailed(state.query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0)
        return point;
    const glm::vec3 found{nearest[0], nearest[1], nearest[2]};
    // The search box reaches further at its corners than along its axes: with 5, a corner is about
    // 8.7 away. This check trims it to a true distance.
    return glm::distance(found, point) <= maxDistance ? found : point;
}

std::vector<glm::vec3> NavMeshExtensions::FindPath(glm::vec3 from, glm::vec3 to) {
    auto& state = Shared();
    if (!state.query) return {};
    const dtQueryFilter filter;
    // Half sizes of the search box: both ends may lie 1 unit off the mesh sideways and 2 up or
    // down; beyond that the path is empty.
    const float extents[3] = {1.0f, 2.0f, 1.0f};
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    if (dtStatusFailed(state.query->findNearestPoly(&from.x, extents, &filter, &start, startPoint)) ||
        start == 0)
        return {};
    if (dtStatusFailed(state.query->findNearestPoly(&to.x, extents, &filter, &end, endPoint)) || end == 0)
        return {};
    dtPolyRef polys[MaxPathPolys];
    int polyCount = 0;
    // Yields the chain of polygons to cross. When the goal cannot be reached, Detour still
    // succeeds with the chain that gets closest.
    if (dtStatusFailed(state.query->findPath(start, end, startPoint, endPoint, &filter, polys, &polyCount,
                                             MaxPathPolys)) ||
        polyCount == 0)
        return {};
    float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
    // A partial path ends on its last polygon: walk to the point of it nearest the goal.
    if (polys[polyCount - 1] != end)
        state.query->closestPointOnPoly(polys[polyCount - 1], endPoint, target, nullptr);
    float corners[MaxPathPolys * 3];
    int cornerCount = 0;
    // Pulls the route taut inside the polygon chain, leaving the start, the turning points and the
    // target. The start is the snapped point, not the caller's own position.
    if (dtStatusFailed(state.query->findStraightPath(startPoint, target, polys, polyCount, corners, nullptr,
                                                     nullptr, &cornerCount, MaxPathPolys)))
        return {};
    std::vector<glm::vec3> path;
    for (int i = 0; i < cornerCount; ++i)
        path.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return path;
}

void NavMeshExtensions::SetSeed(std::uint64_t seed) {
    // Triangle picks and RandomPoint share this generator, so a repeated sequence needs the same
    // calls in the same order after seeding.
    Shared().random.Seed(seed);
}

}  // namespace corvela
