#include "engine/render/MeshLibrary.h"

#include <stdexcept>

#include "engine/render/MeshBuilder.h"

namespace engine {

MeshId MeshLibrary::Get(const MeshDesc& desc) {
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
    return MeshId{static_cast<std::uint32_t>(meshes.size() - 1)};
}

const MeshData& MeshLibrary::Mesh(MeshId id) const {
    if (!Contains(id)) {
        throw std::out_of_range("MeshLibrary: unknown mesh id " + std::to_string(id.index) +
                                " (library holds " + std::to_string(meshes.size()) + " meshes)");
    }
    return *meshes[id.index];
}

}  // namespace engine
