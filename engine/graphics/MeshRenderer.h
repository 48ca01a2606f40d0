#pragma once
// Draws one procedural mesh at its object's transform: the mesh is described (shape and parameters), not
// loaded, and shaded by a lit material. The SceneRenderer draws every active and enabled one each frame; they
// list themselves while live, so a frame finds them without walking the scenes. Main thread only.
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDesc.h"

namespace engine {

/// A mesh instance of the scene.
class MeshRenderer final : public Component {
public:
    /// The shape drawn, in the object's local space (centred on its origin, Y up).
    const MeshDesc& Mesh() const { return mesh; }
    void SetMesh(const MeshDesc& desc);

    /// Colour, vertex colours, rim and gloss of the surface.
    Material material;
    /// Lays a soft blob shadow on the ground below the object.
    bool castShadow = false;
    /// World y of the ground the blob lies on; unset: the mesh's lowest point.
    std::optional<float> shadowGround;

    ~MeshRenderer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshDesc mesh = MeshDesc::Box(glm::vec3(1.0f));
};

}  // namespace engine
