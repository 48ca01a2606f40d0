/*
 * Drives a window through showing, hiding and closing. Each of these changes state first, then
 * hands the fader a completion that does the rest, or runs it directly when there is no fader.
 * Completions hold the window weakly, since a fade can outlast it. Once closing has begun, further
 * requests are ignored.
 */
#include "framework/Ui/Window.h"

#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Ui/UiFader.h"
#include "framework/Ui/detail/DefaultFader.h"

namespace corvela {

Window::Window() {
    RegisterAction("Close", [this] { Close(); });
    RegisterAction("Show", [this] { Show(); });
    RegisterAction("Hide", [this] { Hide(); });
}

void Window::Awake() {
    // A fader set before Awake wins over one found on the object.
    if (fader.lock()) return;
    auto* own = GetComponent<UiFader>();
    if (own == nullptr) own = &GetGameObject().AddComponent<DefaultFader>();
    fader = engine::WeakFrom(*own);
}

UiFader* Window::Fader() const {
    return fader.lock().get();
}

void Window::SetFader(UiFader* value) {
    fader = value != nullptr ? engine::WeakFrom(*value) : std::weak_ptr<UiFader>();
}

void Window::Show() {
    if (isClosing || IsDestroyRequested()) return;
    auto& object = GetGameObject();
    // Activation comes before Opening, so handlers meet an active object.
    if (!object.ActiveSelf()) object.SetActive(true);
    opening.Raise();
    std::weak_ptr<Window> self = engine::WeakFrom(*this);
    auto completion = [self] {
        auto window = self.lock();
        if (!window || window->IsDestroyed()) return;
        // Undoes the mark set by Hide().
        window->SetHidden(false);
        window->opened.Raise();
        window->OnWindowOpened();
    };
    if (auto* f = Fader()) {
        f->FadeIn(completion);
    } else {
        completion();
    }
}

void Window::Hide() {
    if (isClosing || IsDestroyRequested()) return;
    // The window counts as hidden from the start of the fade, but its object stays active until
    // the fade ends. A Show() in between replaces the fade on the same fader, so the deactivation
    // is dropped.
    SetHidden(true);
    std::weak_ptr<Window> self = engine::WeakFrom(*this);
    auto completion = [self] {
        auto window = self.lock();
        if (!window || window->IsDestroyed()) return;
        window->GetGameObject().SetActive(false);
    };
    if (auto* f = Fader()) {
        f->FadeOut(completion);
    } else {
        completion();
    }
}

void Window::Close() {
    // Destruction only takes effect at the end of the frame, and a fade-out takes longer still: without
    // the closing flag a second Close() would run BeforeClosing and Closing a second time.
    if (IsStatic() || IsDestroyRequested() || GetGameObject().IsDestroyRequested() || isClosing) return;
    // Set before any callback, so a Close() made from BeforeClosing or a Closing handler returns
    // at once.
    isClosing = true;
    BeforeClosing();
    closing.Raise();
    std::weak_ptr<Window> self = engine::WeakFrom(*this);
    auto completion = [self] {
        auto window = self.lock();
        if (!window) return;
        window->closed.Raise();
        // A Closed handler may have requested the destruction already.
        if (!window->GetGameObject().IsDestroyRequested()) engine::Object::Destroy(window->GetGameObject());
    };
    if (auto* f = Fader()) {
        f->FadeOut(completion);
    } else {
        completion();
    }
}

void Window::ShowWithOptions(const std::shared_ptr<IWindowOptions>& options) {
    (void)options;
    engine::Log::ErrorF("Window {0} can not parse any options, use Window<T> instead", Describe());
}

void Window::AnchorToPoint(const glm::vec3& anchor) {
    auto* camera = engine::Camera::Main();
    auto* rect = GetComponent<engine::RectTransform>();
    auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    // With any of the three missing, the window stays where it is.
    if (camera == nullptr || rect == nullptr || canvas == nullptr) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(anchor);
    // The camera counts pixels from the bottom-left corner, the UI from the top-left one.
    const glm::vec2 topLeft{screen.x, canvas->ScreenSize().y - screen.y};
    rect->SetAnchoredPosition(canvas->GetRectTransform().ScreenToLocalPoint(topLeft));
}

// True means the action was found and run, not that it had an effect: "Close" on a static window
// still returns true.
bool Window::InvokeAction(std::string_view name) {
    auto it = actions.find(name);
    if (it == actions.end()) {
        engine::Log::ErrorF("Window {0} has no action \"{1}\"", Describe(), name);
        return false;
    }
    it->second();
    return true;
}

void Window::RegisterAction(std::string name, std::function<void()> action) {
    // Assignment replaces an existing entry, so a subclass can put its own action under "Close".
    actions[std::move(name)] = std::move(action);
}

std::string Window::Describe() const {
    // Window is polymorphic, so typeid gives the actual subclass.
    return GetGameObject().Name() + " (" + engine::Demangle(typeid(*this)) + ")";
}

}  // namespace corvela
