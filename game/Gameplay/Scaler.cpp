/*
 * Plays the scale tweens of one target transform: a pulse on Scale(), a shrink that ends by
 * destroying the object on Unscale(), and a shake. IsScaleFinished is false while the pulse runs,
 * which PickableView reads to refuse a pick-up.
 */
#include "game/Gameplay/detail/Scaler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

namespace {
engine::TweenService* ServiceOf(const engine::Component& component) {
    return engine::TweenService::Of(component.GetGameObject().GetEngine());
}
}  // namespace

void Scaler::Awake() {
    if (!scalable) scalable = &GetTransform();
}

void Scaler::Scale() {
    if (!IsScaleNeeded) return;
    auto* service = ServiceOf(*this);
    if (!service) return;
    IsScaleFinished = false;
    auto& target = Target();
    // Only x is read, so the scale is taken as uniform. The pulse ends on s again: from 2, with a
    // scaleSmall of 0.5, the first step goes to 1.
    const float s = target.LocalScale().x;
    std::weak_ptr<engine::Object> self = engine::WeakFrom(*this);
    auto sequence = service->CreateSequence();
    sequence.Append(engine::DOScale(target, s * scaleSmall, scaleDuration))
        .Append(engine::DOScale(target, s * scaleLarge, scaleDuration))
        .Append(engine::DOScale(target, s, scaleDuration));
    // Keyed to the target so that the DOKill in OnDestroy() finds the whole sequence.
    sequence.SetTarget(engine::TweenKey(target));
    sequence.OnComplete([this, self] {
        // The weak reference is tested first because the scaler may be gone by then.
        if (self.lock()) IsScaleFinished = true;
    });
}

void Scaler::Unscale() {
    auto* service = ServiceOf(*this);
    if (!service) {
        // With no tween service there is no shrink to wait for, so the object goes immediately.
        engine::Object::Destroy(GetGameObject());
        return;
    }
    auto& target = Target();
    const float s = target.LocalScale().x;
    std::weak_ptr<engine::GameObject> owner = engine::WeakFrom(GetGameObject());
    auto sequence = service->CreateSequence();
    sequence.Append(engine::DOScale(target, s * scaleLarge, unScaleDuration))
        .Append(engine::DOScale(target, 0.0f, scaleDuration));
    sequence.SetTarget(engine::TweenKey(target));
    sequence.OnComplete([owner] {
        if (auto object = owner.lock(); object && !object->IsDestroyRequested())
            engine::Object::Destroy(*object);
    });
}

void Scaler::Shake() {
    if (!ServiceOf(*this)) return;
    engine::TweenManager::ShakeOptions options;
    options.vibrato = 10;
    options.randomness = 90.0f;
    options.fadeOut = true;
    engine::DOShakeScale(Target(), shakeScale, shakeDuration, options);
}

void Scaler::OnDestroy() {
    if (scalable && ServiceOf(*this)) engine::DOKill(*scalable);
}

}  // namespace game
