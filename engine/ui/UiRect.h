#pragma once
// An axis-aligned rectangle of the UI: a corner and a size. Which corner it is depends on the space:
// in canvas units and UI world space the corner is the bottom-left one (y up); in screen pixels it is
// the top-left one (y down), as the renderer and input events count.
#include <glm/vec2.hpp>

namespace engine {

/// A rectangle given by its lowest corner and its size (size components are never negative).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    /// The corner opposite `min`.
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    /// True for points with min <= p < max on both axes (so abutting rectangles never share a point).
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    /// True when the two rectangles share some area.
    bool Overlaps(const UiRect& other) const {
        return min.x < other.min.x + other.size.x && other.min.x < min.x + size.x &&
               min.y < other.min.y + other.size.y && other.min.y < min.y + size.y;
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
