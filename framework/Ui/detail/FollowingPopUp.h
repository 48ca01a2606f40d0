#pragma once
// A pop-up that stays over a moving thing of the 3D scene (T implements IFolowee): after every frame's
// updates it moves to the screen point of the thing's anchor, and closes itself as soon as the anchor
// is gone. Main thread only.
#include <concepts>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "IFolowee.h"
#include "UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Ui/Window.h"

namespace corvela {

/// Base of pop-ups that follow a T.
template <class T>
requires std::derived_from<T, IFolowee>
class FollowingPopUp : public Window {
public:
    /// What the pop-up follows (null before Init).
    const std::shared_ptr<T>& Folowee() const { return folowee; }
    /// Following pop-ups never keep gameplay drags from starting.
    bool IsBlockingDrag() const override { return false; }

    /// Starts following `target`; a null target or one without an anchor closes the pop-up.
    void Init(std::shared_ptr<T> target) {
        if (!target || !target->Anchor()) Close();
        folowee = std::move(target);
        if (auto* found = GetGameObject().template GetComponentInParent<engine::Canvas>(true))
            canvas = engine::WeakFrom(*found);
        UpdatePosition();
        InitInternal();
    }

    /// Grows the pop-up from nothing over `duration` seconds (out-back) after `delay` seconds, or closes
    /// it when the anchor is gone.
    void AnimateShow(float duration, float delay) {
        if (!folowee || !folowee->Anchor()) {
            Close();
            return;
        }
        auto& transform = GetTransform();
        const glm::vec3 size = transform.LocalScale();
        transform.SetLocalScale(glm::vec3(0.0f));
        std::weak_ptr<engine::GameObject> weak = engine::WeakFrom(GetGameObject());
        detail::UiTweens::Of(GetGameObject().GetEngine())
            .To<glm::vec3>(
                [weak]() -> glm::vec3 {
                    auto o = weak.lock();
                    return o ? o->GetTransform().LocalScale() : glm::vec3(0.0f);
                },
                [weak](const glm::vec3& scale) {
                    if (auto o = weak.lock(); o && !o->IsDestroyed()) o->GetTransform().SetLocalScale(scale);
                },
                size, duration)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(delay)
            .SetTarget(this);
        UpdatePosition();
    }

protected:
    /// Called at the end of Init (does nothing by default).
    virtual void InitInternal() {}

    void LateUpdate() override {
        if (folowee && folowee->Anchor()) {
            UpdatePosition();
        } else {
            Close();
        }
    }

    void OnDestroy() override { detail::UiTweens::KillByTarget(GetGameObject().GetEngine(), this); }

    /// Moves the pop-up over the anchor's screen point (nothing when the anchor, camera or canvas is
    /// missing).
    void UpdatePosition() {
        if (!folowee) return;
        const auto anchor = folowee->Anchor();
        auto enclosing = canvas.lock();
        auto* camera = engine::Camera::Main();
        if (!anchor || !enclosing || camera == nullptr) return;
        const glm::vec3 screen = camera->WorldToScreenPoint(*anchor);
        const glm::vec2 screenSize = enclosing->ScreenSize();
        const glm::vec2 canvasSize = enclosing->GetRectTransform().Size();
        const glm::vec3 local{(screen.x / screenSize.x - 0.5f) * canvasSize.x,
                              (screen.y / screenSize.y - 0.5f) * canvasSize.y, 0.0f};
        if (auto* rect = GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({local.x, local.y});
        } else {
            GetTransform().SetLocalPosition(local);
        }
    }

private:
    std::shared_ptr<T> folowee;
    std::weak_ptr<engine::Canvas> canvas;
};

}  // namespace corvela
