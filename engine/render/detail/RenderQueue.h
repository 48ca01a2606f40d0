#pragma once
// The CPU half of rendering: culls the frame's items, groups the survivors by mesh and material into
// instanced batches ordered front to back, places blob shadows and orders billboards back to front. Both
// renderers use it, so headless counts match what the GL renderer draws.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

/// Per-instance data as uploaded: model matrix and the matrix for normals (inverse transpose).
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
};

/// Instances [firstInstance, firstInstance + instanceCount) of one mesh with one material.
struct DrawBatch {
    MeshId mesh;
    Material material;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

/// A soft elliptic disc on the ground (world units); strength 0..1 scales the frame's shadow alpha.
struct BlobShadow {
    glm::vec3 centre{0.0f};
    glm::vec2 radii{0.0f};
    float strength = 1.0f;
};

/// Rebuilt every frame; keeps its buffers between frames to avoid reallocations. Main thread only.
class RenderQueue {
public:
    /// Fills the queue from `frame`; `meshes` gives the bounds and the levels of detail (building those first
    /// drawn). With the picture's
    /// height in pixels, each item is drawn with the coarsest level of its mesh that looks the same at its
    /// size on screen (0: every item at full detail). Keeps no reference to either.
    void Build(const FrameData& frame, MeshLibrary& meshes, int pictureHeight = 0);

    /// Opaque batches, nearest first (by the nearest of their instances), their instances nearest first.
    /// A batch's mesh is the level of detail drawn, which may differ from the items' own.
    const std::vector<DrawBatch>& Opaque() const { return opaque; }
    /// Transparent items, one instance each, farthest first.
    const std::vector<DrawBatch>& Transparent() const { return transparent; }
    /// Instance data that batches index into.
    const std::vector<InstanceData>& Instances() const { return instances; }
    /// Blob shadows of casters whose blob is in view (the caster itself may be culled).
    const std::vector<BlobShadow>& Shadows() const { return shadows; }
    /// Indices into the frame's billboards that survived culling, farthest first.
    const std::vector<std::uint32_t>& BillboardOrder() const { return billboardOrder; }

    /// Items outside the view, items with unknown meshes, items kept; billboards outside the view.
    int Culled() const { return culled; }
    int Invalid() const { return invalid; }
    int Visible() const { return visible; }
    int CulledBillboards() const { return culledBillboards; }

private:
    struct Pending {
        std::uint32_t item;
        std::uint32_t batch;
        /// Squared distance of the item's bounding-sphere centre from the camera.
        float distance;
    };
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<InstanceData> instances;
    std::vector<BlobShadow> shadows;
    std::vector<std::uint32_t> billboardOrder;
    std::vector<Pending> pending;
    std::vector<float> nearest;
    std::vector<float> depths;
    std::vector<std::uint32_t> invalidSeen;
    int culled = 0;
    int invalid = 0;
    int visible = 0;
    int culledBillboards = 0;
};

}  // namespace engine
