/*
 * Moves a body between two places lying on either side of an anchor point that Awake works out
 * once. SetSliderState tweens it to one of them, and ToggleSliderFor chains a slide out, a wait
 * and a slide in through completion callbacks. Slides are filed under the body and waits under the
 * component, so each kind can be cancelled by itself.
 */
#include "framework/Ui.Shared/SlideOutRectangle.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"

namespace corvela {

namespace {
engine::TweenManager& TweensOf(engine::GameObject& object) {
    return engine::TweenService::Require(object.GetEngine(), "SlideOutRectangle").Manager();
}
}  // namespace

glm::vec2 SlideOutRectangle::Direction() const {
    switch (slidingDirection) {
        case SlidingDirection::Upside:
            return {0.0f, 1.0f};
        case SlidingDirection::Downside:
            return {0.0f, -1.0f};
        case SlidingDirection::Left:
            return {-1.0f, 0.0f};
        case SlidingDirection::Right:
            return {1.0f, 0.0f};
    }
    // Reached only by a number outside the enum, which then slides upwards.
    return {0.0f, 1.0f};
}

void SlideOutRectangle::Awake() {
    isCurrentlyActive = isActiveAtStartup;
    if (slidingBody == nullptr) {
        engine::Log::ErrorF("SlideOutRectangle on {0} has no sliding body", GetGameObject().Name());
        return;
    }
    // The distance comes from this object's own rectangle, with the body's as a fallback when
    // there is none.
    const glm::vec2 size = GetComponent<engine::RectTransform>() != nullptr
                               ? GetComponent<engine::RectTransform>()->Size()
                               : slidingBody->Size();
    const glm::vec3 scale = slidingBody->GetTransform().LocalScale();
    const glm::vec2 direction = Direction();
    transitionVector = direction * normalizedSlidingPart * glm::vec2(size.x * scale.x, size.y * scale.y);
    const glm::vec2 half = transitionVector * 0.5f;
    // Finds the midpoint from the authored place. For a 300 wide rectangle sliding right at scale
    // 1 the vector is (300, 0); a body authored in at x = 0 gives an anchor of 150, and one
    // authored out at x = 300 gives 150 too.
    slidingAnchor = slidingBody->AnchoredPosition() + (isActiveAtStartup ? -half : half);
}

void SlideOutRectangle::OnDestroy() {
    KillTweens(true);
}

void SlideOutRectangle::KillTweens(bool complete) {
    auto& object = GetGameObject();
    // TweensOf requires the service, so its absence has to be caught first.
    if (engine::TweenService::Of(object.GetEngine()) == nullptr) return;
    TweensOf(object).KillByTarget(this, complete);
    if (slidingBody != nullptr && !slidingBody->IsDestroyed()) engine::DOKill(*slidingBody, complete);
}

void SlideOutRectangle::SetSliderState(bool isOut, float duration, std::function<void()> callback) {
    if (slidingBody == nullptr || slidingBody->IsDestroyed()) return;
    engine::DOKill(*slidingBody);
    const float sign = isOut ? 1.0f : -1.0f;
    // With the anchor at 150 and half the vector 150, out is x = 300 and in is x = 0. An
    // additionalSlideValue of 20 widens both ends, to 320 and -20.
    const glm::vec2 target =
        slidingAnchor + sign * (transitionVector * 0.5f + additionalSlideValue * Direction());
    // Raised before the flag changes, so a handler that asks IsCurrentlyOut() still gets the old
    // state. Being sent to the current state raises nothing but still starts a tween.
    if (isOut != isCurrentlyActive) {
        if (isOut)
            onTogglingOn.Raise();
        else
            onTogglingOff.Raise();
    }
    isCurrentlyActive = isOut;
    // The tween manager holds the getter and setter, so they must not keep the body alive or touch
    // it once destroyed.
    std::weak_ptr<engine::RectTransform> body = engine::WeakFrom(*slidingBody);
    auto tween =
        TweensOf(GetGameObject())
            .To<glm::vec2>(
                [body]() -> glm::vec2 {
                    auto alive = body.lock();
                    return alive && !alive->IsDestroyed() ? alive->AnchoredPosition() : glm::vec2(0.0f);
                },
                [body](const glm::vec2& value) {
                    auto alive = body.lock();
                    if (alive && !alive->IsDestroyed()) alive->SetAnchoredPosition(value);
                },
                target, duration)
            .SetEase(slidingEaseType)
            .SetTarget(engine::TweenKey(*slidingBody));
    if (callback) tween.OnComplete(std::move(callback));
}

// With the default settings ToggleSlider() takes 1 second out, 2.5 waiting and 1 back in. Each
// step checks that the component still exists before it starts the next.
void SlideOutRectangle::ToggleSliderFor(float isOnDuration, std::function<void()> callback) {
    if (slidingBody == nullptr || slidingBody->IsDestroyed()) return;
    engine::DOKill(*slidingBody);
    auto& tweens = TweensOf(GetGameObject());
    // Cancels the wait of an earlier call; otherwise that one would slide the body in before the
    // new time is up.
    tweens.KillByTarget(this);
    std::weak_ptr<SlideOutRectangle> self = engine::WeakFrom(*this);
    auto slideIn = [self, callback = std::move(callback)]() {
        auto alive = self.lock();
        if (alive && !alive->IsDestroyed()) alive->SetSliderState(false, callback);
    };
    auto waitThenSlideIn = [self, isOnDuration, slideIn]() {
        auto alive = self.lock();
        if (!alive || alive->IsDestroyed()) return;
        // The wait is filed under the component so that a repeated call and KillTweens can find
        // it.
        TweensOf(alive->GetGameObject()).DelayedCall(isOnDuration, slideIn, true).SetTarget(alive.get());
    };
    if (isCurrentlyActive)
        waitThenSlideIn();
    else
        SetSliderState(true, waitThenSlideIn);
}

}  // namespace corvela
