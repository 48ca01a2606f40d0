#pragma once
// One step of a pointer drag, in screen pixels.
#include <glm/glm.hpp>

namespace orvane {

/// Immutable record of one drag step; positions are screen pixels from the bottom-left corner, y up.
class DragInfo {
public:
    DragInfo(glm::vec2 start, glm::vec2 previous, glm::vec2 current)
        : StartPosition(start), PreviousPosition(previous), CurrentPosition(current), Delta(current - previous) {}

    /// Start, previous and current all at `startPosition`; Delta is zero.
    static DragInfo CreateInitialDrag(glm::vec2 startPosition) { return {startPosition, startPosition, startPosition}; }
    /// The next step of `drag`, now at `currentPosition`.
    static DragInfo UpdateDrag(const DragInfo& drag, glm::vec2 currentPosition) {
        return {drag.StartPosition, drag.CurrentPosition, currentPosition};
    }

    glm::vec2 StartPosition;
    glm::vec2 PreviousPosition;
    glm::vec2 CurrentPosition;
    /// CurrentPosition − PreviousPosition, fixed when the record is made.
    glm::vec2 Delta;
    /// CurrentPosition − StartPosition.
    glm::vec2 OverallDelta() const { return CurrentPosition - StartPosition; }
};

}  // namespace orvane
