#pragma once
// How haptic requests become two-motor rumble: each request turns into timed segments of low- and
// high-frequency motor levels, and a player walks them on the frame clock, telling the device only when
// the levels change. Private to engine/haptics.
#include <optional>
#include <vector>

#include "HapticPattern.h"
#include "engine/haptics/HapticPreset.h"

namespace engine::detail {

/// Longest hold accepted, seconds; longer requests are shortened.
constexpr float MaxHapticSeconds = 60.0f;

/// Motor levels held over a stretch of time.
struct RumbleSegment {
    float start = 0.0f;     ///< seconds from the request
    float duration = 0.0f;  ///< seconds, > 0
    float low = 0.0f;       ///< low-frequency (heavy) motor, 0 to 1
    float high = 0.0f;      ///< high-frequency (light) motor, 0 to 1
};

/// What to tell the device: these levels for `duration` seconds; all zero stops the motors.
struct RumbleCommand {
    float low = 0.0f;
    float high = 0.0f;
    float duration = 0.0f;
};

/// Motor levels for an intensity and sharpness: sharper feels move the weight to the light motor.
RumbleSegment Levels(float intensity, float sharpness);
/// Seconds a transient tap lasts on motors: crisper taps are shorter.
float TransientSeconds(float sharpness);

std::vector<RumbleSegment> TransientSegments(float intensity, float sharpness);
std::vector<RumbleSegment> ContinuousSegments(float intensity, float sharpness, float duration);
std::vector<RumbleSegment> PresetSegments(HapticPreset preset);
/// The pattern's rumble waveform when it has steps (silent steps only take time), else its points sorted by
/// time; points with a non-finite time are dropped, negative times start at 0.
std::vector<RumbleSegment> PatternSegments(const HapticPattern& pattern);

/// Plays segments on the frame clock. A segment that a long frame skipped still plays, late, for its
/// full length, so no tap of a pattern is ever lost.
class RumblePlayer {
public:
    /// Replaces the current segments and returns the command for time 0 (motors off when nothing is due).
    RumbleCommand Start(const std::vector<RumbleSegment>& segments);
    /// Moves `seconds` on; returns a command when the motor levels change.
    std::optional<RumbleCommand> Advance(float seconds);
    /// Stops; returns the motors-off command when something was playing.
    std::optional<RumbleCommand> Stop();
    /// True while some segment is waiting or playing.
    bool Active() const { return !segments.empty(); }

private:
    struct Running {
        RumbleSegment segment;
        float begin = -1.0f;  // when it actually started, −1 while waiting
    };
    RumbleCommand Evaluate();

    std::vector<Running> segments;
    float now = 0.0f;
    float lastLow = 0.0f;
    float lastHigh = 0.0f;
    float lastEnd = 0.0f;
};

}  // namespace engine::detail
