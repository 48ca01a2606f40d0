/*
 * Turns pointer drags into stick deflection. Enable subscribes to the provider, a drag start sets
 * the centre, each drag step moves the knob, and the drag end raises onEnd.
 */
#include "framework/Input/Joystick.h"

#include <glm/geometric.hpp>

namespace orvane {

void Joystick::Enable() {
    subscriptions.push_back(InputProvider->OnDragStart([this](const DragInfo& d) { OnDragStart(d); }));
    subscriptions.push_back(InputProvider->OnDrag([this](const DragInfo& d) { ProcessDrag(d); }));
    subscriptions.push_back(InputProvider->OnDragEnd([this](const DragInfo& d) { OnDragEnd(d); }));
}

void Joystick::Disable() {
    if (isDragging) {
        // Cleared before raising, so a handler that calls Disable() again does not raise the end
        // twice.
        isDragging = false;
        onEnd.Raise();
    }
    subscriptions.clear();
}

void Joystick::EndDrag() {
    isDragging = false;
    onEnd.Raise();
}

float Joystick::Distance() const {
    return glm::length(Position - StartPosition);
}

glm::vec2 Joystick::Direction() const {
    const float distance = Distance();
    // The zero check still prevents a division by zero if Threshold is negative.
    if (distance <= Threshold || distance == 0.0f) return glm::vec2(0.0f);
    return (Position - StartPosition) / distance;
}

void Joystick::OnDragStart(const DragInfo& drag) {
    isDragging = true;
    StartPosition = Position = drag.StartPosition();
    onStart.Raise();
}

void Joystick::ProcessDrag(const DragInfo& drag) {
    glm::vec2 offset = drag.CurrentPosition() - StartPosition;
    const float length = glm::length(offset);
    // Pulls the knob back to the rim: with Size 150, an offset of (300, 0) becomes (150, 0) and is
    // reported as (1, 0).
    if (length > Size && length > 0.0f) offset *= Size / length;
    Position = StartPosition + offset;
    if (onDrag.HandlerCount() > 0 && Size > 0.0f) onDrag.Raise(Direction() * Distance() / Size);
}

void Joystick::OnDragEnd(const DragInfo&) {
    EndDrag();
}

}  // namespace orvane
