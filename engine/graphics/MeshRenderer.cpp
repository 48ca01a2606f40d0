#include "engine/graphics/MeshRenderer.h"

namespace engine {

void MeshRenderer::SetMesh(const MeshDesc& desc) {
    mesh = desc;
}

}  // namespace engine
