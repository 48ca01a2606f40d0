/*
 * Lists the renderer while it is enabled and keeps its own copy of the mesh description, which
 * SceneRenderer turns into a mesh id when it builds a frame.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/LiveList.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    LiveList<MeshRenderer>::Remove(this);
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetMesh(const MeshDesc& desc) {
    mesh = desc;
}

}  // namespace engine
