#pragma once
// Size effects of a pickable: the squash-and-pop, the vanishing pop and the spawn shake.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

/// Animates the uniform scale of `scalable` with tweens (scaled time). Destroying the Scaler kills every
/// tween on `scalable`. Main thread only.
class Scaler final : public engine::Component {
public:
    /// Set in content: the transform whose scale is animated (null: this object's).
    engine::Transform* scalable = nullptr;
    /// Whether Scale() does anything.
    bool IsScaleNeeded = true;
    float scaleSmall = 0.8f;
    float scaleLarge = 1.2f;
    /// Seconds of each step of Scale() and of the final shrink of Unscale().
    float scaleDuration = 0.2f;
    /// Seconds of the pop step of Unscale().
    float unScaleDuration = 0.2f;
    float shakeScale = 0.8f;
    /// Seconds of the scale shake.
    float shakeDuration = 0.8f;
    /// False while Scale() runs.
    bool IsScaleFinished = true;

    /// Squash, pop, back to the current size.
    void Scale();
    /// Pops to scaleLarge, shrinks to nothing, then destroys this Scaler's object. Without a tween service
    /// the object goes at once.
    void Unscale();
    /// The spawn shake: strength shakeScale on all axes, vibrato 10, randomness 90, fading out.
    void Shake();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform& Target() const { return scalable ? *scalable : GetTransform(); }
};

}  // namespace game
