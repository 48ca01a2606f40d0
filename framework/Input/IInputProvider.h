#pragma once
// The gameplay's one pointer: taps, presses and drags, switched on and off as a whole.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Subscription.h"
#include "framework/Input/DragInfo.h"

namespace orvane {

/// Pointer events for gameplay code, which never reads devices. Handlers run on the main thread in
/// subscription order, until their subscription goes away.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    /// A tap was recognised; carries the pointer position.
    virtual engine::Subscription OnTap(std::function<void(glm::vec2)> handler) = 0;
    /// The pointer was pressed.
    virtual engine::Subscription OnPointerDown(std::function<void(glm::vec2)> handler) = 0;
    /// The pointer moved; carries the new position.
    virtual engine::Subscription OnPointerMove(std::function<void(glm::vec2)> handler) = 0;
    /// The press ended.
    virtual engine::Subscription OnPointerUp(std::function<void(glm::vec2)> handler) = 0;
    /// A drag began (at every press).
    virtual engine::Subscription OnDragStart(std::function<void(const DragInfo&)> handler) = 0;
    /// The pointer moved while pressed.
    virtual engine::Subscription OnDrag(std::function<void(const DragInfo&)> handler) = 0;
    /// The press ended; the record's current position is the release position.
    virtual engine::Subscription OnDragEnd(std::function<void(const DragInfo&)> handler) = 0;

    /// Whether the actions are enabled.
    virtual bool IsEnabled() const = 0;
    /// Current position of the most recently used pointer device, pixels.
    virtual glm::vec2 PointerPosition() const = 0;
    /// Enables all actions.
    virtual void Enable() = 0;
    /// Disables all actions; a press in progress ends as a release would.
    virtual void Disable() = 0;
};

}  // namespace orvane
