/*
 * Turns the Tap, Hold and PointerMove actions into gameplay events and builds drags out of them.
 * Initialize creates the actions, subscribes to them and enables input; Dispose undoes this. A
 * press that lands on the UI is remembered in pressTakenByUi until it ends, so its down, up and
 * drag events are all held back.
 */
#include "framework/Input/detail/InputProvider.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace orvane {

InputActions& InputProvider::Actions() {
    if (!input) throw std::logic_error("InputProvider: used before Initialize() or after Dispose()");
    return *input;
}

void InputProvider::Initialize() {
    if (!inputSystem) throw std::logic_error("InputProvider: no input system was injected");
    input = std::make_unique<InputActions>(*inputSystem);
    uiPresses = std::make_unique<detail::UiPressDetector>(*inputSystem);
    auto& tap = input->Tap();
    auto& hold = input->Hold();
    auto& move = input->PointerMove();
    // This order fixes the order of the events one action callback raises.
    subscriptions.push_back(tap.OnPerformed([this](const auto&) {
        if (!PressOnUi()) onTap.Raise(PointerPosition());
    }));
    subscriptions.push_back(hold.OnPerformed([this](const auto&) {
        // Must run before the other Hold handlers, which read this flag to learn whether the press
        // belongs to the UI.
        pressTakenByUi = PressOnUi();
        if (!pressTakenByUi) onPointerDown.Raise(PointerPosition());
    }));
    subscriptions.push_back(hold.OnCanceled([this](const auto&) {
        if (!pressTakenByUi) onPointerUp.Raise(PointerPosition());
    }));
    subscriptions.push_back(move.OnPerformed(
        [this](const auto& context) { onPointerMove.Raise(context.template ReadValue<glm::vec2>()); }));
    subscriptions.push_back(hold.OnPerformed([this](const auto&) {
        if (!pressTakenByUi) StartDrag(PointerPosition());
    }));
    subscriptions.push_back(hold.OnCanceled([this](const auto&) {
        if (pressTakenByUi) {
            // Cleared here and not in the cancel handler above, because both need to see the value
            // set by the press.
            pressTakenByUi = false;
            return;
        }
        EndDrag(PointerPosition());
    }));
    subscriptions.push_back(move.OnPerformed(
        [this](const auto& context) { TryRegisterDrag(context.template ReadValue<glm::vec2>()); }));
    Enable();
}

void InputProvider::Dispose() {
    // Handlers go first, so tearing down the actions cannot call back into a half-disposed
    // provider.
    subscriptions.clear();
    uiPresses.reset();
    if (input) input->Dispose();
    input.reset();
    drag.reset();
    isHolding = false;
    isEnabled = false;
}

glm::vec2 InputProvider::PointerPosition() const {
    return inputSystem ? inputSystem->PointerPosition() : glm::vec2(0.0f);
}

void InputProvider::Enable() {
    engine::Log::Info("Enable");
    Actions().Enable();
    isEnabled = true;
}

void InputProvider::Disable() {
    engine::Log::Info("Disable");
    Actions().Disable();
    isEnabled = false;
}

void InputProvider::StartDrag(glm::vec2 position) {
    drag = DragInfo::CreateInitialDrag(position);
    // Handlers get a copy, because one of them may end the drag and reset `drag` while the event
    // is still being raised.
    const DragInfo started = *drag;
    onDragStart.Raise(started);
    // A handler that disabled input has ended this drag already; it must not come back as a hold.
    if (drag) isHolding = true;
}

void InputProvider::TryRegisterDrag(glm::vec2 position) {
    // Moves with no button held, and moves that arrive while the drag start is still being raised,
    // are not drag steps.
    if (!isHolding || !drag) return;
    drag = DragInfo::UpdateDrag(*drag, position);
    const DragInfo step = *drag;
    onDrag.Raise(step);
}

void InputProvider::EndDrag(glm::vec2 position) {
    isHolding = false;
    if (!drag) return;
    if (onDragEnd.HandlerCount() > 0) {
        // The release is one last step: after a move to (15, 10), a release at (15, 12) reports a
        // delta of (0, 2).
        const DragInfo ended = DragInfo::UpdateDrag(*drag, position);
        onDragEnd.Raise(ended);
    }
    drag.reset();
}

}  // namespace orvane
