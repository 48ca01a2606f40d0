#pragma once
// Gameplay's only view of the pointer: taps, presses, moves, releases and drags, switched on and off as
// a whole.
#include <functional>

#include <glm/vec2.hpp>

#include "detail/DragInfo.h"
#include "engine/base/Subscription.h"

namespace orvane {

/// Pointer events for gameplay. Positions are screen pixels. Handlers run on the main thread, in
/// subscription order, and stay until their subscription goes away. Presses that landed on the UI
/// raise nothing here.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    /// A tap was recognized; carries the pointer position.
    virtual engine::Subscription OnTap(std::function<void(glm::vec2)> handler) = 0;
    /// The pointer was pressed.
    virtual engine::Subscription OnPointerDown(std::function<void(glm::vec2)> handler) = 0;
    /// The pointer moved; carries the new position.
    virtual engine::Subscription OnPointerMove(std::function<void(glm::vec2)> handler) = 0;
    /// The press ended (released, or cut short by Disable()).
    virtual engine::Subscription OnPointerUp(std::function<void(glm::vec2)> handler) = 0;
    /// A drag began (at every press).
    virtual engine::Subscription OnDragStart(std::function<void(const DragInfo&)> handler) = 0;
    /// The pointer moved while pressed.
    virtual engine::Subscription OnDrag(std::function<void(const DragInfo&)> handler) = 0;
    /// The press ended; the record's current position is the release position.
    virtual engine::Subscription OnDragEnd(std::function<void(const DragInfo&)> handler) = 0;

    /// Whether the actions are enabled.
    virtual bool IsEnabled() const = 0;
    /// Position of the most recently used pointer device.
    virtual glm::vec2 PointerPosition() const = 0;
    /// Enables every action.
    virtual void Enable() = 0;
    /// Disables every action; a press in progress ends as if released.
    virtual void Disable() = 0;
};

}  // namespace orvane
