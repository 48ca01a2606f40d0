#pragma once
// How a mesh is shaded: a lit colour, optionally multiplied by the mesh's vertex colours, with an
// optional rim light that lifts characters off the set.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A lit surface. Items with equal materials and meshes are drawn in one instanced call.
struct Material {
    /// sRGB base colour; alpha below 1 moves the item to the transparent pass (sorted, not instanced).
    glm::vec4 colour{1.0f};
    /// Multiplies the mesh's vertex colours into the base colour.
    bool vertexColour = false;
    /// Rim light strength, 0 (none) to 1.
    float rim = 0.0f;
    /// sRGB rim colour.
    glm::vec3 rimColour{1.0f, 0.96f, 0.9f};
    /// Highlight strength 0..1: 0 is chalky, the default a soft plastic sheen.
    float gloss = 0.25f;

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
