#pragma once
// Easing curves for tweens, addressable by enumeration or by their content name ("OutBack").
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// The easing curve a tween follows from its start value (0) to its end value (1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Every ease in declaration order (editors, tables, tests).
std::span<const Ease> AllEases();

/// The eased fraction for `t` in 0..1 (clamped). Exactly 0 at t <= 0 and exactly 1 at t >= 1; back and
/// elastic curves leave 0..1 in between.
float ApplyEase(Ease ease, float t);

/// The content name of `ease`, e.g. "OutBack".
std::string_view EaseName(Ease ease);

/// The ease named `name` ("Linear", "InOutSine", "OutBack" ...), or nothing when no ease has that name.
std::optional<Ease> TryEaseFromName(std::string_view name);

/// The ease named `name`; throws std::invalid_argument naming the unknown text.
Ease EaseFromName(std::string_view name);

}  // namespace engine
