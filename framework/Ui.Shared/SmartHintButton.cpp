/*
 * Pops a hint object in and out by scaling it, with isActive deciding whether a TryShow() or
 * TryHide() has any effect. Showing ends by calling Init(), while hiding leaves the deactivation
 * to a tween callback.
 */
#include "framework/Ui.Shared/SmartHintButton.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace corvela {

namespace {
constexpr float PopInSeconds = 0.15f;
constexpr float ShrinkSeconds = 0.12f;
// The punch every hint shares: 20 % bigger and back over half a second.
constexpr float PunchSize = 0.2f;
constexpr float PunchSeconds = 0.5f;
}  // namespace

void SmartHintButton::Start() {
    Subscribe();
}

void SmartHintButton::OnDestroy() {
    Unsubscribe();
    if (hintObject != nullptr && !hintObject->IsDestroyed()) engine::DOKill(*hintObject);
}

void SmartHintButton::TryShow() {
    if (isActive || hintObject == nullptr) return;
    auto& hint = hintObject->GetTransform();
    // The 0.12 s shrink of a TryHide() may still be running here and can have stopped the hint at
    // any size, so it goes back to full scale before the punch.
    if (engine::IsTweening(*hintObject)) {
        engine::DOKill(*hintObject);
        hint.SetLocalScale(glm::vec3(1.0f));
        engine::DOPunchScale(hint, glm::vec3(PunchSize), PunchSeconds);
    } else {
        hint.SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(hint, 1.0f, PopInSeconds).SetEase(engine::Ease::OutBack);
    }
    hintObject->SetActive(true);
    moveTween.Rewind();
    isActive = true;
    Init();
}

void SmartHintButton::TryHide() {
    if (!isActive || hintObject == nullptr) return;
    isActive = false;
    // The hint may be gone by the time the shrink ends, so the callback keeps just a weak
    // reference.
    std::weak_ptr<engine::GameObject> weak = engine::WeakFrom(*hintObject);
    engine::DOScale(hintObject->GetTransform(), 0.0f, ShrinkSeconds).OnComplete([weak] {
        auto hint = weak.lock();
        if (hint && !hint->IsDestroyed()) hint->SetActive(false);
    });
    moveTween.Rewind();
}

}  // namespace corvela
