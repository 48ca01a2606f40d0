#pragma once
// Debug hot keys: keyboard chords (Ctrl+Alt+key) and mouse clicks bound to callbacks, for testers.
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Fwd.h"
#include "engine/input/InputSystem.h"

namespace orvane {

/// One hot key. The hot-key service gives it the input system and lets the container fill its injected
/// members when it is registered. Main thread only.
class DebugAction {
public:
    virtual ~DebugAction() = default;
    /// True in the frame the hot key was used.
    virtual bool IsTriggered() const = 0;
    /// What the hot key does.
    virtual void Action() = 0;

    /// Called once by the hot-key service before the action is kept; `container` may be null (nothing to
    /// fill).
    void Attach(std::shared_ptr<engine::InputSystem> system, engine::di::Container* container) {
        input = std::move(system);
        if (container) InjectMembers(*container);
    }

protected:
    /// Fills the derived action's injected members; default: none.
    virtual void InjectMembers(engine::di::Container& container) { (void)container; }
    const engine::InputSystem& Input() const { return *input; }

private:
    std::shared_ptr<engine::InputSystem> input;
};

/// Ctrl+Alt+`Key()`: triggered when both are held and the key went down this frame.
class KeyboardAction : public DebugAction {
public:
    /// The key's control name ("c", "f1"; see engine/input/KeyNames.h).
    virtual std::string Key() const = 0;
    bool IsTriggered() const override;
};

/// A pointer press this frame while every key of `Keys()` is held (any press for no keys).
class MouseClickAction : public DebugAction {
public:
    virtual std::vector<std::string> Keys() const { return {}; }
    bool IsTriggered() const override;
};

/// A left mouse button press this frame while every key of `Keys()` is held.
class LeftMouseClickAction : public MouseClickAction {
public:
    bool IsTriggered() const override;
};

}  // namespace orvane
