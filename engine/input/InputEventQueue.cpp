/*
 * Collects raw input events until the input system takes them in one batch. Injected pointer and
 * key events all pass through Push, which checks them, settles key names and keeps the times from
 * running backwards.
 */
#include "engine/input/detail/InputEventQueue.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/input/KeyNames.h"

namespace engine {

InputEventQueue::InputEventQueue(std::function<double()> clock) : clock(std::move(clock)) {
    // The parameter has been moved from and hides the member, hence this->.
    if (!this->clock) throw std::invalid_argument("InputEventQueue needs a clock");
}

void InputEventQueue::Push(RawInputEvent event) {
    const bool keyEvent = event.type == RawInputType::KeyDown || event.type == RawInputType::KeyUp;
    if (keyEvent) {
        auto name = CanonicalKeyName(event.key);
        if (!name) throw std::invalid_argument("input event for the unknown key \"" + event.key + "\"");
        event.key = std::move(*name);
        // Key events belong to the keyboard whatever device the caller set.
        event.device = InputDevice::Keyboard;
    } else if (event.device == InputDevice::Keyboard) {
        throw std::invalid_argument("pointer event from the keyboard");
    }
    // A negative time asks for the current clock time.
    if (event.time < 0.0) event.time = clock();
    // After an event at 5.0, one stamped 4.8 is queued as 5.0. The limit survives TakeAll, so
    // order also holds between batches.
    if (event.time < lastTime) event.time = lastTime;
    lastTime = event.time;
    events.push_back(std::move(event));
}

void InputEventQueue::PushPointer(RawInputType type, glm::vec2 position, InputDevice device,
                                  std::int64_t pointerId) {
    RawInputEvent event;
    event.type = type;
    event.device = device;
    event.position = position;
    event.pointerId = pointerId;
    Push(std::move(event));
}

void InputEventQueue::InjectPointerDown(glm::vec2 position, InputDevice device, std::int64_t pointerId) {
    PushPointer(RawInputType::PointerDown, position, device, pointerId);
}

void InputEventQueue::InjectPointerMove(glm::vec2 position, InputDevice device, std::int64_t pointerId) {
    PushPointer(RawInputType::PointerMove, position, device, pointerId);
}

void InputEventQueue::InjectPointerUp(glm::vec2 position, InputDevice device, std::int64_t pointerId) {
    PushPointer(RawInputType::PointerUp, position, device, pointerId);
}

void InputEventQueue::InjectKey(std::string_view key, bool down) {
    RawInputEvent event;
    event.type = down ? RawInputType::KeyDown : RawInputType::KeyUp;
    event.device = InputDevice::Keyboard;
    event.key = std::string(key);
    Push(std::move(event));
}

std::vector<RawInputEvent> InputEventQueue::TakeAll() {
    return std::exchange(events, {});
}

void InputEventQueue::TakeAll(std::vector<RawInputEvent>& out) {
    // Cleared before the swap, or the caller's old events would enter the queue. The swap also
    // hands the caller's buffer back for reuse.
    out.clear();
    out.swap(events);
}

}  // namespace engine
