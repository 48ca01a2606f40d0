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
    /// The id of the mesh `desc` describes, building it on first request.
    MeshId Get(const MeshDesc& desc);
    /// Adds a mesh built elsewhere (bounds recomputed); each call gives a new id.
    MeshId Add(MeshData mesh);
    /// The mesh of `id`; throws std::out_of_range when the id is not from this library.
    const MeshData& Mesh(MeshId id) const;
    /// True when `id` names a mesh of this library.
    bool Contains(MeshId id) const { return id.index < meshes.size(); }
    /// Number of meshes; ids run from 0 to Count() - 1.
    std::size_t Count() const { return meshes.size(); }

private:
    std::vector<std::unique_ptr<MeshData>> meshes;
    std::unordered_map<MeshDesc, MeshId, MeshDescHash> byDesc;
};

}  // namespace engine
