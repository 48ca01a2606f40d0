#pragma once
// Base component of every window: a hidden flag, and a pointer handler that takes clicks on the window's
// own graphics and does nothing with them, so presses on a window never reach what lies below it.
#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace corvela {

/// A UI element that swallows clicks.
class UiElement : public engine::Component, public engine::IPointerHandler {
public:
    /// True while the element is hidden (set when a hide begins, cleared when a show has faded in).
    bool IsHidden() const { return isHidden; }
    /// True when the element should keep gameplay drags from starting over it (nothing reads it yet).
    virtual bool IsBlockingDrag() const { return true; }
    /// Takes the click and does nothing with it.
    void OnPointerClick(const engine::PointerEventData& data) override { (void)data; }

protected:
    void SetHidden(bool value) { isHidden = value; }

private:
    bool isHidden = false;
};

}  // namespace corvela
