#pragma once
// The shared store of meshes: each procedural description is built once and then handed out by id,
// and loose meshes (combined models) can be added. Renderers upload what they have not seen yet.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "detail/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

/// Meshes by id; ids stay valid and meshes never change for the library's lifetime. Main thread only.
class MeshLibrary {
public:
    /// How far, in pixels, a coarser level of detail may let an outline stray from the full mesh's. The
    /// bound is loose (a patch's middle, which few outlines cross); beyond it details set into a surface,
    /// such as eyes into a head, start to stand out further.
    static constexpr float MaxDetailErrorPixels = 1.5f;

    /// The id of the mesh `desc` describes, building it on first request. Its coarser levels of detail (the
    /// same shape with fewer segments and rings) are worked out then and built when Detail first picks one.
    MeshId Get(const MeshDesc& desc);
    /// The coarsest level of detail of `id` that strays from it by at most MaxDetailErrorPixels where one
    /// mesh unit covers `pixelsPerUnit` pixels, built on its first use; `id` itself for added meshes, flat
    /// shapes and close views.
    MeshId Detail(MeshId id, float pixelsPerUnit);
    /// Adds a mesh built elsewhere (bounds recomputed); each call gives a new id.
    MeshId Add(MeshData mesh);
    /// The mesh of `id`; throws std::out_of_range when the id is not from this library.
    const MeshData& Mesh(MeshId id) const;
    /// True when `id` names a mesh of this library.
    bool Contains(MeshId id) const { return id.index < meshes.size(); }
    /// Number of meshes; ids run from 0 to Count() - 1.
    std::size_t Count() const { return meshes.size(); }

private:
    /// A coarser stand-in for a mesh and how far its edges stray from the smooth shape (mesh units), which
    /// bounds how far they stray from the finer mesh's (both lie inside a convex shape's surface).
    struct Level {
        MeshDesc desc;
        float error = 0.0f;
        /// Invalid until first picked.
        MeshId mesh;
    };
    /// Builds and files `desc` without levels of its own.
    MeshId Build(const MeshDesc& desc);

    std::vector<std::unique_ptr<MeshData>> meshes;
    /// By mesh index, coarsest last; empty for added meshes and shapes that have no coarser form.
    std::vector<std::vector<Level>> levels;
    /// By mesh index: Get has made the levels (a level's own mesh has none until asked for by Get).
    std::vector<bool> levelsMade;
    std::unordered_map<MeshDesc, MeshId, MeshDescHash> byDesc;
};

}  // namespace engine
