#pragma once
// A haptic level held for a while.
#include <nlohmann/json_fwd.hpp>

#include "Vibration.h"

namespace corvela {

/// A Vibration held for `duration` seconds.
struct ContinuousVibration : Vibration {
    float duration = 0.5f;
};

/// Reads {"intensity", "sharpness", "duration"}.
void from_json(const nlohmann::json& json, ContinuousVibration& vibration);
void from_json(const nlohmann::ordered_json& json, ContinuousVibration& vibration);

}  // namespace corvela
