#pragma once
// A triangle mesh on the CPU side as the renderer consumes it, and the handle that names it.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// Names one mesh of a MeshLibrary; a default-constructed id names none.
struct MeshId {
    std::uint32_t index = UINT32_MAX;

    /// True when the id was handed out by a library (it may still belong to another library).
    bool Valid() const { return index != UINT32_MAX; }
    friend bool operator==(MeshId a, MeshId b) = default;
};

/// One vertex: position and unit normal in mesh space, a vertex colour (sRGB, multiplied into
/// vertex-coloured materials; white when the mesh has no colours).
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};
};

/// Indexed triangles, counter-clockwise when seen from outside, with their bounds.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    /// Bounding sphere around the box centre, mesh space; what frustum culling tests.
    glm::vec3 sphereCentre{0.0f};
    float sphereRadius = 0.0f;

    /// Recomputes the box and the sphere from the vertices (all zero for an empty mesh).
    void ComputeBounds();
};

}  // namespace engine
