#pragma once
// An RGBA8 picture in memory: what a renderer reads back for screenshots and what the PNG writer takes.
#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace engine {

/// RGBA8 pixels, rows top to bottom, four bytes per pixel, no padding between rows.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// True when the image holds no pixel.
    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (row 0 is the top) as 0..255 channels; the caller keeps x, y inside.
    glm::u8vec4 At(int x, int y) const {
        const auto* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)) *
                                4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace engine
