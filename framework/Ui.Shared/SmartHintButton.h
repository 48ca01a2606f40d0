#pragma once
// The base of a button that shows a hint object while it has something to hint at (a new item, an action
// worth taking), popping it in and out. Subclasses decide when: they subscribe to what they watch in
// Subscribe() and call TryShow() / TryHide(). Main thread only.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace corvela {

/// A button with a hint.
class SmartHintButton : public engine::Component {
public:
    /// Content: the hint shown over the button.
    engine::GameObject* hintObject = nullptr;
    /// A tween that moves the hint while it is shown (set by the subclass); rewound on show and hide.
    engine::Tween moveTween;

    /// True while the hint is shown.
    bool IsActive() const { return isActive; }
    /// What a click does.
    virtual void OnClick() = 0;

protected:
    /// Start() calls Subscribe(); OnDestroy() calls Unsubscribe().
    void Start() override;
    void OnDestroy() override;
    virtual void Subscribe() = 0;
    /// Called each time the hint is shown.
    virtual void Init() = 0;
    virtual void Unsubscribe() = 0;

    /// Shows the hint (a punch when it is still animating, a pop from nothing otherwise) unless it is shown.
    void TryShow();
    /// Shrinks the hint away and deactivates it, if it is shown.
    void TryHide();

private:
    bool isActive = false;
};

}  // namespace corvela
