#pragma once
// One step of a pointer drag: where it began, the previous and the current position (screen pixels).
#include <string>

#include <glm/vec2.hpp>

namespace orvane {

/// An immutable drag step. Positions are screen pixels (origin top left).
class DragInfo {
public:
    /// A step from `previous` to `current` of a drag that began at `start`.
    DragInfo(glm::vec2 start, glm::vec2 previous, glm::vec2 current);

    /// The first step of a drag: all three positions at `startPosition`.
    static DragInfo CreateInitialDrag(glm::vec2 startPosition);
    /// The step after `drag` to `currentPosition`.
    static DragInfo UpdateDrag(const DragInfo& drag, glm::vec2 currentPosition);

    /// Where the drag began.
    glm::vec2 StartPosition() const { return start; }
    /// The previous step's position.
    glm::vec2 PreviousPosition() const { return previous; }
    /// This step's position.
    glm::vec2 CurrentPosition() const { return current; }
    /// CurrentPosition − PreviousPosition.
    glm::vec2 Delta() const { return delta; }
    /// CurrentPosition − StartPosition.
    glm::vec2 OverallDelta() const { return current - start; }

    /// Signed degrees (−180 to 180, counter-clockwise positive) from start to current around `point`;
    /// 0 when either lies on `point`.
    float GetOverallRotation(glm::vec2 point) const;
    /// The same from previous to current.
    float GetDeltaRotation(glm::vec2 point) const;

    /// "(DragInfo) start position: (x, y), previous position: ..., current position: ..., delta: ...,
    /// overall delta: ...", one decimal each.
    std::string ToString() const;

private:
    glm::vec2 start;
    glm::vec2 previous;
    glm::vec2 current;
    glm::vec2 delta;
};

}  // namespace orvane
