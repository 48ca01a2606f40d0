#pragma once
// The dimming layer put behind a window: it takes every press meant for what lies below, and reports
// its first click (later clicks are ignored). Sits on the background template next to a Button and an
// Image. Main thread only.
#include <functional>
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace corvela {

/// A window's background.
class UiBackground final : public engine::Component {
public:
    /// Invoked on the first click (may be empty).
    std::function<void()> ClickAction;

    /// Handles a click: the first one marks the background clicked and runs ClickAction; later ones do
    /// nothing.
    void Click();
    /// True once clicked.
    bool Clicked() const { return clicked; }
    /// Makes the image fully transparent black (0, 0, 0, 0); it still takes presses.
    void MakeTransparent();

protected:
    void Awake() override;

private:
    std::weak_ptr<engine::Button> button;
    std::weak_ptr<engine::UiImage> image;
    engine::Subscription click;
    bool clicked = false;
};

}  // namespace corvela
