/*
 * Builds the records of a pointer drag and measures how far the pointer turned around a given
 * point. A drag is a chain of records: CreateInitialDrag makes the first, and UpdateDrag derives
 * each next one without changing the one before.
 */
#include "framework/Input/detail/DragInfo.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/Input/detail/VectorText.h"

namespace orvane {
namespace {

// Angle in degrees, positive when counterclockwise with y up: from (1, 0) to (0, 1) the cross
// product is 1, giving 90, and to (0, -1) it is -1, giving -90. Opposite directions give 180.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
    const double lengths = std::sqrt(static_cast<double>(from.x * from.x + from.y * from.y) *
                                     static_cast<double>(to.x * to.x + to.y * to.y));
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const double cosine = std::clamp((from.x * to.x + from.y * to.y) / lengths, -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180.0 / 3.14159265358979323846;
    const double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
    return static_cast<float>(cross < 0.0 ? -degrees : degrees);
}

}  // namespace

DragInfo::DragInfo(glm::vec2 start, glm::vec2 previous, glm::vec2 current)
    : start(start), previous(previous), current(current), delta(current - previous) {}

DragInfo DragInfo::CreateInitialDrag(glm::vec2 startPosition) {
    return DragInfo(startPosition, startPosition, startPosition);
}

DragInfo DragInfo::UpdateDrag(const DragInfo& drag, glm::vec2 currentPosition) {
    // The old current position becomes the previous one, while the start is carried through the
    // whole drag.
    return DragInfo(drag.start, drag.current, currentPosition);
}

float DragInfo::GetOverallRotation(glm::vec2 point) const {
    return SignedAngle(start - point, current - point);
}

float DragInfo::GetDeltaRotation(glm::vec2 point) const {
    return SignedAngle(previous - point, current - point);
}

std::string DragInfo::ToString() const {
    return fmt::format(
        "(DragInfo) start position: {}, previous position: {}, current position: {}, delta: {}, overall "
        "delta: {}",
        detail::VectorText(start), detail::VectorText(previous), detail::VectorText(current),
        detail::VectorText(delta), detail::VectorText(OverallDelta()));
}

}  // namespace orvane
