#pragma once
// A pulsing scale: the object breathes between its size and `scaleValue` until stopped.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace corvela {

/// Scales the object's local scale to `scaleValue` and back, for ever (scaled time); stopping puts the
/// local scale back to 1. Needs the engine's tween service. Main thread only.
class Bump final : public engine::Component {
public:
    float scaleValue = 1.1f;
    /// Seconds of one way.
    float scaleTime = 0.7f;
    /// Set in content: enabling the component does not start the pulse; only Enabled(true) does.
    bool manualSwitch = false;
    engine::Ease ease = engine::Ease::InOutSine;

    /// true: (re)starts the pulse; false: stops it.
    void Enabled(bool value);
    bool IsPulsing() const { return tween.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartPulse();
    void StopPulse();

    engine::Tween tween;
};

}  // namespace corvela
