#pragma once
// The feed of raw events into an InputSystem: the window runner pushes what SDL reports, tests and the
// autoplay bot inject pointer and key events. Events wait here until the system's next update (the
// Input phase of the frame) and are then delivered oldest first. Main thread only.
#include <functional>
#include <string_view>
#include <vector>

#include "RawInputEvent.h"

namespace engine {

/// Raw events waiting for the next InputSystem update, each stamped with its time.
class InputEventQueue {
public:
    /// `clock` gives the seconds events are stamped with (the input system's clock).
    explicit InputEventQueue(std::function<double()> clock);

    /// Appends `event`. A negative time is replaced by the clock's time; times never go backwards (a time
    /// earlier than the previous event's is raised to it). Throws std::invalid_argument for a key event
    /// whose key has no control (see KeyNames.h) or a pointer event from the keyboard.
    void Push(RawInputEvent event);

    /// A press at `position` (pixels): the left button for the mouse, finger `pointerId` for touch.
    void InjectPointerDown(glm::vec2 position, InputDevice device = InputDevice::Mouse,
                           std::int64_t pointerId = 0);
    /// The pointer (mouse, or finger `pointerId`) moved to `position`.
    void InjectPointerMove(glm::vec2 position, InputDevice device = InputDevice::Mouse,
                           std::int64_t pointerId = 0);
    /// The press ends at `position`.
    void InjectPointerUp(glm::vec2 position, InputDevice device = InputDevice::Mouse,
                         std::int64_t pointerId = 0);
    /// The key with control name `key` ("a", "leftCtrl") goes down or up.
    void InjectKey(std::string_view key, bool down);

    /// Removes and returns every waiting event, oldest first.
    std::vector<RawInputEvent> TakeAll();
    /// TakeAll() into `out` (its old content dropped): the queue keeps `out`'s storage for the next events,
    /// so a caller that keeps its vector takes events without allocating.
    void TakeAll(std::vector<RawInputEvent>& out);
    /// Number of waiting events.
    size_t Size() const { return events.size(); }
    bool Empty() const { return events.empty(); }
    /// The clock's time now.
    double Now() const { return clock(); }

private:
    void PushPointer(RawInputType type, glm::vec2 position, InputDevice device, std::int64_t pointerId);

    std::function<double()> clock;
    std::vector<RawInputEvent> events;
    double lastTime = 0.0;
};

}  // namespace engine
