#pragma once
// A screen or pop-up of the user interface: a scene object created from a template by UiBuilder, shown
// and closed through its fader (the UiFader on its object, or a DefaultFader added when there is none).
//
// Lifecycle: created (and listed by the builder) -> Show(): Opening at once, Opened when the fade-in ends
// -> possibly Hide() / Show() again -> Close(): Closing at once (the builder unlists the window and
// removes its background), Closed when the fade-out ends, then the object is destroyed. A static window
// cannot be closed; a close already under way makes later Close/Show/Hide calls do nothing.
//
// Buttons of a template reach the window through named actions (WindowButton): every window offers
// "Close", "Show" and "Hide"; subclasses add their own. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "detail/UiElement.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"
#include "framework/Ui/IWindowOptions.h"

namespace corvela {

class UiFader;

/// Base of every window.
class Window : public UiElement {
public:
    Window();

    /// True when the template asks for a background behind the window.
    bool ShowBack() const { return showBackground; }
    void SetShowBackground(bool value) { showBackground = value; }

    /// The window starts showing / has faded in / starts closing / has faded out after closing.
    engine::Subscription OnOpening(std::function<void()> handler) {
        return opening.Subscribe(std::move(handler));
    }
    engine::Subscription OnOpened(std::function<void()> handler) {
        return opened.Subscribe(std::move(handler));
    }
    engine::Subscription OnClosing(std::function<void()> handler) {
        return closing.Subscribe(std::move(handler));
    }
    engine::Subscription OnClosed(std::function<void()> handler) {
        return closed.Subscribe(std::move(handler));
    }

    /// The transition used to show and close the window (null before Awake unless set).
    UiFader* Fader() const;
    void SetFader(UiFader* fader);

    /// True closes the window on the first click on its background.
    virtual bool CloseOnBackgroundClick() const { return false; }
    /// True makes its background fully transparent (it still takes clicks).
    virtual bool TransparentBack() const { return false; }
    /// True makes Close() do nothing: the window lives until its scene goes.
    virtual bool IsStatic() const { return false; }
    /// True places the window under the root's pop-ups parent instead of its windows parent.
    virtual bool IsPopup() const { return false; }
    /// Called when the fade-in of a show has ended.
    virtual void OnWindowOpened() {}
    /// Fades the window out and deactivates it; it stays listed and Show() brings it back. Raises nothing.
    virtual void Hide();
    /// Called by Close() before Closing is raised.
    virtual void BeforeClosing() {}
    /// Shows the window with `options`; this window takes none, so it only logs an error and stays hidden.
    virtual void ShowWithOptions(const std::shared_ptr<IWindowOptions>& options);

    /// Activates the object if needed, raises Opening and fades in.
    void Show();
    /// Closes the window (see the header comment); ignored for static, destroyed or closing windows.
    void Close();
    /// True from the first effective Close() on.
    bool IsClosing() const { return isClosing; }
    /// Puts the window's rectangle over the screen point of `anchor`, a world position seen by the main
    /// camera.
    void AnchorToPoint(const glm::vec3& anchor);

    /// Runs the action called `name` ("Close", "Next" ...); false (with an error log) when there is none.
    bool InvokeAction(std::string_view name);
    /// "object name (type)", as logs name the window.
    std::string Describe() const;

protected:
    void Awake() override;
    /// Offers `action` to the template's buttons under `name` (replacing an earlier one).
    void RegisterAction(std::string name, std::function<void()> action);

private:
    bool showBackground = false;
    bool isClosing = false;
    std::weak_ptr<UiFader> fader;
    std::map<std::string, std::function<void()>, std::less<>> actions;
    engine::Event<> opening;
    engine::Event<> opened;
    engine::Event<> closing;
    engine::Event<> closed;
};

}  // namespace corvela
