/*
 * Turns a click on the object's button into a named action of a window. The window comes from the
 * content file or, failing that, from the parents at Awake.
 */
#include "framework/Ui/detail/WindowButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/Ui/Window.h"

namespace corvela {

void WindowButton::Awake() {
    if (!window.lock()) {
        if (auto* found = GetGameObject().GetComponentInParent<Window>(true))
            window = engine::WeakFrom(*found);
    }
    if (auto* button = GetComponent<engine::Button>()) {
        click = button->OnClick([this] { Invoke(); });
    } else {
        engine::Log::ErrorF("WindowButton on {0} has no Button to listen to", GetGameObject().Name());
    }
}

bool WindowButton::Invoke() {
    auto target = window.lock();
    // Checked at each click, because the window may have gone since Awake.
    if (!target || target->IsDestroyed()) {
        engine::Log::ErrorF("WindowButton on {0} belongs to no window", GetGameObject().Name());
        return false;
    }
    return target->InvokeAction(action);
}

}  // namespace corvela
