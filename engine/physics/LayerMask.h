#pragma once
// Bit sets of the 32 object layers (GameObject::Layer()), used by ray casts and the collision matrix.
#include <cstdint>
#include <initializer_list>

namespace engine {

/// Bit `n` set means layer `n` is included.
using LayerMask = std::uint32_t;

/// Every layer.
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
/// Number of layers (0-31).
inline constexpr int LayerCount = 32;

/// The mask holding exactly `layers` (each 0-31; other values are ignored).
constexpr LayerMask LayerMaskOf(std::initializer_list<int> layers) {
    LayerMask mask = 0;
    for (int layer : layers) {
        if (layer >= 0 && layer < LayerCount) mask |= LayerMask{1} << layer;
    }
    return mask;
}

/// True when `mask` includes `layer` (false outside 0-31).
constexpr bool MaskHasLayer(LayerMask mask, int layer) {
    return layer >= 0 && layer < LayerCount && (mask & (LayerMask{1} << layer)) != 0;
}

}  // namespace engine
