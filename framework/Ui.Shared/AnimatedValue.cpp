/*
 * Runs the counting label as a float tween over an integer. One field holds the total and changes
 * at once, the other follows the tween and feeds the label. Each tween is filed under the
 * component, which is how a later Add or the destruction finds it.
 */
#include "framework/Ui.Shared/AnimatedValue.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"

namespace corvela {

void AnimatedValue::Awake() {
    if (text == nullptr) text = GetComponent<engine::Text>();
}

void AnimatedValue::OnDestroy() {
    // Of may give null, unlike the Require in Add, so a label can be destroyed when there is no
    // tween service.
    if (auto* service = engine::TweenService::Of(GetGameObject().GetEngine()))
        service->Manager().KillByTarget(this);
}

void AnimatedValue::Show(int number) {
    if (text != nullptr && !text->IsDestroyed()) text->SetText(std::to_string(number));
}

void AnimatedValue::Add(int value) {
    if (IsDestroyed()) return;
    amount += value;
    auto& tweens = engine::TweenService::Require(GetGameObject().GetEngine(), "AnimatedValue").Manager();
    if (tweens.IsTweening(this)) tweens.KillByTarget(this, true);
    // The manager holds these callbacks, so they take a weak reference and do nothing once the
    // label is gone.
    std::weak_ptr<AnimatedValue> self = engine::WeakFrom(*this);
    tweens
        .To<float>(
            [self]() -> float {
                auto alive = self.lock();
                return alive ? static_cast<float>(alive->curValue) : 0.0f;
            },
            [self](const float& number) {
                auto alive = self.lock();
                if (!alive || alive->IsDestroyed()) return;
                // The cast drops the fraction, so 7.9 shows as 7.
                alive->curValue = static_cast<int>(number);
                alive->Show(alive->curValue);
            },
            static_cast<float>(amount), speed)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(this)
        .OnComplete([self] {
            auto alive = self.lock();
            if (!alive || alive->IsDestroyed()) return;
            // Shows the integer total itself, since a float cannot hold every int above 16777216
            // exactly.
            alive->Show(alive->amount);
            alive->animationComplete.Raise();
        });
}

}  // namespace corvela
