#pragma once
// Colour helpers for palettes written as hex literals. Colours everywhere in the renderer are sRGB,
// 0..1 per channel, alpha straight (not premultiplied).
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

/// The sRGB colour 0xRRGGBB with the given alpha (0..1).
constexpr glm::vec4 Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f, static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(hex & 0xFFu) / 255.0f, alpha};
}

}  // namespace engine
