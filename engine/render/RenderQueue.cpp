#include "engine/render/detail/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/base/Log.h"
#include "engine/render/detail/Frustum.h"

namespace engine {

namespace {

/// Normals transform by the cofactor matrix: the inverse transpose up to a positive factor (the
/// shader normalises), and unlike an inverse it stays finite for items scaled to zero while popping in.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    glm::mat3 cof;
    cof[0] = glm::cross(m[1], m[2]);
    cof[1] = glm::cross(m[2], m[0]);
    cof[2] = glm::cross(m[0], m[1]);
    const float det = glm::dot(m[0], cof[0]);
    return det < 0.0f ? -cof : cof;
}

float MaxScale(const glm::mat4& model) {
    return std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

/// Centre and half extents of the mesh's box after `model`.
void WorldBox(const MeshData& mesh, const glm::mat4& model, glm::vec3& centre, glm::vec3& extents) {
    const glm::vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const glm::vec3 e = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    centre = glm::vec3(model * glm::vec4(c, 1.0f));
    extents = glm::abs(glm::vec3(model[0])) * e.x + glm::abs(glm::vec3(model[1])) * e.y +
              glm::abs(glm::vec3(model[2])) * e.z;
}

/// Pixels one mesh unit covers at the nearest point of a sphere (view-space centre `viewCentre`, world
/// radius `radius`) under `model`'s largest scale; 0 when the sphere reaches the camera's plane.
float PixelsPerUnit(const glm::mat4& projection, glm::vec3 viewCentre, float radius, float scale,
                    int pictureHeight) {
    const float perUnit = 0.5f * static_cast<float>(pictureHeight) *
                          std::max(std::abs(projection[1][1]), std::abs(projection[0][0]));
    // An orthographic projection has no perspective divide: the same size at every depth.
    if (projection[2][3] == 0.0f) return perUnit * scale;
    const float depth = -viewCentre.z - radius;
    return depth > 0.0f ? perUnit * scale / depth : 0.0f;
}

}  // namespace

void RenderQueue::Build(const FrameData& frame, MeshLibrary& meshes, int pictureHeight) {
    opaque.clear();
    transparent.clear();
    instances.clear();
    shadows.clear();
    billboardOrder.clear();
    pending.clear();
    nearest.clear();
    culled = invalid = visible = culledBillboards = 0;

    const Frustum frustum(frame.camera.projection * frame.camera.view);
    struct Blended {
        float distance;
        std::uint32_t item;
        MeshId drawn;
    };
    std::vector<Blended> transparentOrder;

    for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!meshes.Contains(item.mesh)) {
            ++invalid;
            if (std::find(invalidSeen.begin(), invalidSeen.end(), item.mesh.index) == invalidSeen.end()) {
                invalidSeen.push_back(item.mesh.index);
                Log::ErrorF("<color=red>Renderer: draw item uses unknown mesh id {}</color>",
                            item.mesh.index);
            }
            continue;
        }
        const MeshData& mesh = meshes.Mesh(item.mesh);

        if (item.shadow) {
            glm::vec3 centre, extents;
            WorldBox(mesh, item.model, centre, extents);
            const float lowest = centre.y - extents.y;
            const float ground = item.shadowGround.value_or(lowest);
            // Lifted casters get a smaller, fainter blob so a jump reads as height.
            const float height = std::max(lowest - ground, 0.0f);
            const float shrink = 1.0f / (1.0f + 0.6f * height);
            BlobShadow blob{{centre.x, ground, centre.z},
                            glm::vec2(extents.x, extents.z) * 1.5f * std::sqrt(shrink),
                            shrink};
            const float reach = std::max(blob.radii.x, blob.radii.y) * 1.2f;
            if (reach > 0.0f && frustum.IntersectsSphere(blob.centre, reach)) {
                shadows.push_back(blob);
            }
        }

        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh.sphereCentre, 1.0f));
        const float scale = MaxScale(item.model);
        const float radius = mesh.sphereRadius * scale;
        if (!frustum.IntersectsSphere(centre, radius)) {
            ++culled;
            continue;
        }
        ++visible;
        MeshId drawn = item.mesh;
        if (pictureHeight > 0) {
            const glm::vec3 viewCentre = glm::vec3(frame.camera.view * glm::vec4(centre, 1.0f));
            const float perUnit =
                PixelsPerUnit(frame.camera.projection, viewCentre, radius, scale, pictureHeight);
            // Too close to size up (it reaches the camera's plane): full detail.
            if (perUnit > 0.0f) drawn = meshes.Detail(item.mesh, perUnit);
        }

        const glm::vec3 toItem = centre - frame.camera.position;
        const float distance = glm::dot(toItem, toItem);
        if (item.material.colour.a < 1.0f) {
            transparentOrder.push_back({distance, i, drawn});
            continue;
        }
        std::uint32_t batch = 0;
        // Frames hold few distinct batches; a linear scan with the previous hit first beats hashing.
        if (!pending.empty() && opaque[pending.back().batch].mesh == drawn &&
            opaque[pending.back().batch].material == item.material) {
            batch = pending.back().batch;
        } else {
            auto it = std::find_if(opaque.begin(), opaque.end(), [&](const DrawBatch& b) {
                return b.mesh == drawn && b.material == item.material;
            });
            if (it == opaque.end()) {
                opaque.push_back({drawn, item.material, 0, 0});
                nearest.push_back(distance);
                it = opaque.end() - 1;
            }
            batch = static_cast<std::uint32_t>(it - opaque.begin());
        }
        ++opaque[batch].instanceCount;
        nearest[batch] = std::min(nearest[batch], distance);
        pending.push_back({i, batch, distance});
    }

    // Nearest first, batches and the instances in each: a pixel already covered fails the depth test
    // before its shading, which is most of a frame's cost on a software rasteriser.
    std::vector<std::uint32_t> order(opaque.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return nearest[a] < nearest[b]; });
    // Ties keep submission order (item indices are unique), without stable_sort's buffer.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.item < b.item;
    });
    std::vector<DrawBatch> sorted;
    sorted.reserve(opaque.size());
    std::vector<std::uint32_t> slot(opaque.size());
    std::uint32_t next = 0;
    for (std::uint32_t k = 0; k < order.size(); ++k) {
        DrawBatch b = opaque[order[k]];
        b.firstInstance = next;
        next += b.instanceCount;
        slot[order[k]] = static_cast<std::uint32_t>(sorted.size());
        sorted.push_back(b);
    }
    opaque = std::move(sorted);
    instances.resize(next + transparentOrder.size());
    std::vector<std::uint32_t> fill(opaque.size(), 0);
    for (const auto& p : pending) {
        const std::uint32_t b = slot[p.batch];
        const glm::mat4& model = frame.items[p.item].model;
        instances[opaque[b].firstInstance + fill[b]++] = {model, NormalMatrix(model)};
    }

    std::stable_sort(transparentOrder.begin(), transparentOrder.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    for (const Blended& t : transparentOrder) {
        const DrawItem& item = frame.items[t.item];
        instances[next] = {item.model, NormalMatrix(item.model)};
        transparent.push_back({t.drawn, item.material, next, 1});
        ++next;
    }

    depths.resize(frame.billboards.size());
    for (std::uint32_t i = 0; i < frame.billboards.size(); ++i) {
        const Billboard& b = frame.billboards[i];
        if (!frustum.IntersectsSphere(b.position, b.size * 0.75f)) {
            ++culledBillboards;
            continue;
        }
        depths[i] = (frame.camera.view * glm::vec4(b.position, 1.0f)).z;
        billboardOrder.push_back(i);
    }
    // View space looks down -z: the most negative depth is the farthest and goes first.
    std::stable_sort(billboardOrder.begin(), billboardOrder.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return depths[a] < depths[b]; });
}

}  // namespace engine
