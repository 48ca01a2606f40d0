#pragma once
// Binds the button on its own object to a named action of the window it belongs to ("Close", "Next",
// "Restart" ...), so templates wire their buttons without code. The window is the nearest Window on the
// object or above it, unless `window` names one. Main thread only.
#include <memory>
#include <string>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"

namespace corvela {

class Window;

/// A button that runs a window action.
class WindowButton final : public engine::Component {
public:
    /// The action run on every click.
    std::string action;
    /// The window whose action runs; the nearest one above when empty.
    std::weak_ptr<Window> window;

    /// Runs the action now, as a click does; false when there is no window or no such action.
    bool Invoke();

protected:
    void Awake() override;

private:
    engine::Subscription click;
};

}  // namespace corvela
