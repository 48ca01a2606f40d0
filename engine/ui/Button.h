#pragma once
// A button: raises its click event when a press that began on it ends on it, while it is interactable.
// Buttons shrink a little while pressed. Subclasses may filter clicks by overriding OnPointerClick.
// Main thread only.
#include <functional>

#include "detail/Selectable.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"

namespace engine {

/// A clickable UI element.
class Button : public Selectable {
public:
    /// Interactable, with a press scale of 0.95.
    Button();

    /// Calls `handler` on every click, in subscription order, until the subscription goes away.
    Subscription OnClick(std::function<void()> handler) { return clicked.Subscribe(std::move(handler)); }
    /// Number of connected click handlers.
    size_t ClickHandlerCount() const { return clicked.HandlerCount(); }
    /// Raises the click event when the button is active and interactable.
    void OnPointerClick(const PointerEventData& data) override;

private:
    Event<> clicked;
};

}  // namespace engine
