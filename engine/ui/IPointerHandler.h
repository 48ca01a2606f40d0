#pragma once
// What the EventSystem tells the UI element that a pointer press, move or release concerns. A component
// that also derives from IPointerHandler receives the pointer events of the raycast-target graphics on its
// object and below it (the nearest handler up the hierarchy from the hit graphic takes them).
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

/// One pointer event as a handler sees it. Positions are screen pixels (origin top left, y down).
struct PointerEventData {
    /// 0 for the mouse and the first finger; other fingers carry their own ids.
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    /// Where the current press began.
    glm::vec2 pressPosition{0.0f};
    /// Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
};

/// Receives pointer events from the EventSystem. Main thread only.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;

    /// False makes the element ignore presses; it still blocks what lies below it.
    virtual bool IsInteractable() const { return true; }
    /// The pointer came over / left the element.
    virtual void OnPointerEnter(const PointerEventData& data) { (void)data; }
    virtual void OnPointerExit(const PointerEventData& data) { (void)data; }
    /// A press began on the element.
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    /// The press that began on the element ended, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    /// The press began and ended on the element (after OnPointerUp).
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
    /// The pointer moved while the press that began on the element is held.
    virtual void OnDrag(const PointerEventData& data) { (void)data; }

protected:
    IPointerHandler() = default;
    IPointerHandler(const IPointerHandler&) = default;
    IPointerHandler& operator=(const IPointerHandler&) = default;
};

}  // namespace engine
