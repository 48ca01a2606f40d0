#pragma once
// A haptic level held for a while.

#include "Vibration.h"

namespace corvela {

/// A Vibration held for `duration` seconds.
struct ContinuousVibration : Vibration {
    float duration = 0.5f;
};

/// Reads {"intensity", "sharpness", "duration"}.
void ReadContent(engine::ContentObject& content, ContinuousVibration& vibration);

}  // namespace corvela
