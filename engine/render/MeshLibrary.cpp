#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

/// Shares of the segment and ring counts the coarser levels keep, finest first.
constexpr float DetailShares[] = {0.75f, 0.5f, 0.25f};

/// `desc` with about `share` of its segments and rings (rounded up; the builder keeps them in range).
MeshDesc Coarser(const MeshDesc& desc, float share) {
    MeshDesc coarse = desc;
    coarse.segments = static_cast<int>(std::ceil(static_cast<float>(desc.segments) * share));
    coarse.rings = static_cast<int>(std::ceil(static_cast<float>(desc.rings) * share));
    if (desc.shape == MeshShape::Torus) {
        // A ring's tube is what thin strokes (eyes, mouths) are made of: a flatter cross-section would
        // change their weight, so only the sweep gets coarser.
        coarse.segments = std::max(coarse.segments, 6);
        coarse.rings = desc.rings;
    } else if (desc.shape != MeshShape::RoundedBox) {
        // Below these a round thing reads as a polygon however small it is on screen.
        coarse.segments = std::max(coarse.segments, 6);
        coarse.rings = std::max(coarse.rings, desc.shape == MeshShape::Capsule ? 1 : 3);
    }
    return coarse;
}

}  // namespace

MeshId MeshLibrary::Get(const MeshDesc& desc) {
    if (auto it = byDesc.find(desc); it != byDesc.end() && levelsMade[it->second.index]) {
        return it->second;
    }
    const MeshId id = Build(desc);
    float error = TessellationError(desc);
    std::vector<Level> chain;
    for (const float share : DetailShares) {
        const MeshDesc coarse = Coarser(desc, share);
        const float coarseError = TessellationError(coarse);
        if (coarseError <= error) continue;  // clamped to the same counts, or a flat shape
        // Built when first drawn: most meshes of a phone-sized scene are never small enough.
        chain.push_back({coarse, coarseError, MeshId{}});
        error = coarseError;
    }
    levels[id.index] = std::move(chain);
    levelsMade[id.index] = true;
    return id;
}

MeshId MeshLibrary::Build(const MeshDesc& desc) {
    if (auto it = byDesc.find(desc); it != byDesc.end()) {
        return it->second;
    }
    const MeshId id = Add(BuildMesh(desc));
    byDesc.emplace(desc, id);
    return id;
}

MeshId MeshLibrary::Add(MeshData mesh) {
    mesh.ComputeBounds();
    meshes.push_back(std::make_unique<MeshData>(std::move(mesh)));
    levels.emplace_back();
    levelsMade.push_back(false);
    return MeshId{static_cast<std::uint32_t>(meshes.size() - 1)};
}

MeshId MeshLibrary::Detail(MeshId id, float pixelsPerUnit) {
    if (!Contains(id)) return id;
    for (std::size_t k = levels[id.index].size(); k-- > 0;) {
        // Indexed afresh: building a level adds a mesh, which may move the levels' storage.
        Level& level = levels[id.index][k];
        if (level.error * pixelsPerUnit > MaxDetailErrorPixels) continue;
        if (!level.mesh.Valid()) {
            const MeshDesc desc = level.desc;
            const MeshId built = Build(desc);
            levels[id.index][k].mesh = built;
            return built;
        }
        return level.mesh;
    }
    return id;
}

const MeshData& MeshLibrary::Mesh(MeshId id) const {
    if (!Contains(id)) {
        throw std::out_of_range("MeshLibrary: unknown mesh id " + std::to_string(id.index) +
                                " (library holds " + std::to_string(meshes.size()) + " meshes)");
    }
    return *meshes[id.index];
}

}  // namespace engine
