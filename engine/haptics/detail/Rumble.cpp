/*
 * Turns haptic requests into timed motor levels and plays them on a clock that the caller
 * advances. The segment builders clamp their input first, so levels stay within 0 to 1 and lengths
 * within MaxHapticSeconds. RumblePlayer takes such a list in Start; Start and Advance both go
 * through Evaluate, which mixes the segments due now into one command and keeps its levels and end
 * time for the next comparison.
 */
#include "engine/haptics/detail/Rumble.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

float Unit(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN fails the comparison too
float Seconds(float v) {
    return v >= 0.0f ? std::min(v, MaxHapticSeconds) : 0.0f;
}

RumbleSegment At(float start, float duration, float intensity, float sharpness) {
    RumbleSegment s = Levels(intensity, sharpness);
    s.start = start;
    s.duration = duration;
    return s;
}

RumbleSegment Tap(float start, float intensity, float sharpness) {
    return At(start, TransientSeconds(sharpness), intensity, sharpness);
}

}  // namespace

RumbleSegment Levels(float intensity, float sharpness) {
    const float i = Unit(intensity);
    const float s = Unit(sharpness);
    RumbleSegment out;
    // Sharpness moves weight between the motors while their sum stays 1.4 times the intensity: at
    // intensity 1, sharpness 0 gives low 1.0 and high 0.4, sharpness 0.5 gives 0.7 each, and
    // sharpness 1 gives 0.4 and 1.0.
    out.low = i * (1.0f - 0.6f * s);
    out.high = i * (0.4f + 0.6f * s);
    return out;
}

float TransientSeconds(float sharpness) {
    return 0.06f - 0.03f * Unit(sharpness);
}

std::vector<RumbleSegment> TransientSegments(float intensity, float sharpness) {
    if (Unit(intensity) <= 0.0f) return {};
    return {Tap(0.0f, intensity, sharpness)};
}

std::vector<RumbleSegment> ContinuousSegments(float intensity, float sharpness, float duration) {
    const float d = Seconds(duration);
    if (Unit(intensity) <= 0.0f || d <= 0.0f) return {};
    return {At(0.0f, d, intensity, sharpness)};
}

std::vector<RumbleSegment> PresetSegments(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {Tap(0.0f, 0.35f, 0.9f)};
        case HapticPreset::Success:
            return {Tap(0.0f, 0.5f, 0.6f), Tap(0.12f, 0.9f, 0.7f)};
        case HapticPreset::Warning:
            return {Tap(0.0f, 0.8f, 0.5f), Tap(0.15f, 0.5f, 0.5f)};
        case HapticPreset::Failure:
            return {Tap(0.0f, 0.7f, 0.5f), Tap(0.1f, 0.8f, 0.5f), Tap(0.2f, 1.0f, 0.4f)};
        case HapticPreset::LightImpact:
            return {Tap(0.0f, 0.4f, 0.5f)};
        case HapticPreset::MediumImpact:
            return {Tap(0.0f, 0.7f, 0.5f)};
        case HapticPreset::HeavyImpact:
            return {Tap(0.0f, 1.0f, 0.4f)};
        case HapticPreset::RigidImpact:
            return {Tap(0.0f, 0.8f, 1.0f)};
        case HapticPreset::SoftImpact:
            return {Tap(0.0f, 0.6f, 0.1f)};
        case HapticPreset::None:
            return {};
    }
    return {};
}

namespace {

std::vector<RumbleSegment> WaveformSegments(const HapticRumbleWaveform& waveform) {
    std::vector<RumbleSegment> out;
    float start = 0.0f;
    for (std::size_t i = 0; i < waveform.durations.size() && start < MaxHapticSeconds; ++i) {
        // Steps run back to back and the total is cut at the limit: durations of 50 and 20 leave
        // 10 seconds for the second step. A step beyond the end of a level list leaves that motor
        // at 0.
        const float duration = std::min(Seconds(waveform.durations[i]), MaxHapticSeconds - start);
        const float low = i < waveform.low.size() ? Unit(waveform.low[i]) : 0.0f;
        const float high = i < waveform.high.size() ? Unit(waveform.high[i]) : 0.0f;
        if (duration > 0.0f && (low > 0.0f || high > 0.0f)) out.push_back({start, duration, low, high});
        start += duration;
    }
    return out;
}

}  // namespace

std::vector<RumbleSegment> PatternSegments(const HapticPattern& pattern) {
    if (!pattern.rumble.durations.empty()) return WaveformSegments(pattern.rumble);
    std::vector<RumbleSegment> out;
    for (const HapticPoint& p : pattern.points) {
        // The finite check must come before Seconds, which would turn NaN into 0 and infinity into
        // 60 and so give the point a start time.
        if (!std::isfinite(p.time) || Unit(p.intensity) <= 0.0f) continue;
        const float start = Seconds(p.time);
        // A point without a positive duration is a tap, so its length follows from its sharpness.
        const float duration =
            Seconds(p.duration) > 0.0f ? Seconds(p.duration) : TransientSeconds(p.sharpness);
        out.push_back(At(start, duration, p.intensity, p.sharpness));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RumbleSegment& a, const RumbleSegment& b) { return a.start < b.start; });
    return out;
}

RumbleCommand RumblePlayer::Start(const std::vector<RumbleSegment>& list) {
    segments.clear();
    for (const RumbleSegment& s : list)
        if (s.duration > 0.0f) segments.push_back({s});
    now = 0.0f;
    lastLow = lastHigh = lastEnd = -1.0f;  // forces a command now
    return Evaluate();
}

std::optional<RumbleCommand> RumblePlayer::Advance(float seconds) {
    // The negated comparison also turns away NaN, which would otherwise stick in the clock.
    if (segments.empty() || !(seconds > 0.0f)) return std::nullopt;
    now += std::min(seconds, MaxHapticSeconds);
    const float low = lastLow, high = lastHigh, end = lastEnd;
    RumbleCommand command = Evaluate();
    // The end time counts too: when a segment ending at 0.5 is followed by one with equal levels
    // ending at 1.0, the levels match but the device still needs a command for the longer hold.
    if (command.low == low && command.high == high && lastEnd == end) return std::nullopt;
    return command;
}

std::optional<RumbleCommand> RumblePlayer::Stop() {
    // During a silent gap of a pattern both levels are 0, so the waiting segments are dropped
    // without a command.
    const bool wasOn = lastLow > 0.0f || lastHigh > 0.0f;
    segments.clear();
    lastLow = lastHigh = lastEnd = 0.0f;
    if (!wasOn) return std::nullopt;
    return RumbleCommand{};
}

RumbleCommand RumblePlayer::Evaluate() {
    float low = 0.0f, high = 0.0f, end = now;
    for (Running& r : segments) {
        // A tap due at 0.12 that is first seen at 0.2 begins at 0.2 and keeps its whole length,
        // because its stop time is counted from begin and not from start.
        if (r.begin < 0.0f && r.segment.start <= now)
            r.begin = now;  // late by at most one frame, never dropped
        if (r.begin < 0.0f) continue;
        const float stop = r.begin + r.segment.duration;
        if (stop <= now) continue;
        // Overlapping segments take the stronger level per motor instead of adding up, which keeps
        // the result at or below 1.
        low = std::max(low, r.segment.low);
        high = std::max(high, r.segment.high);
        end = std::max(end, stop);
    }
    std::erase_if(segments, [this](const Running& r) {
        return r.begin >= 0.0f && r.begin + r.segment.duration <= now;
    });
    lastLow = low;
    lastHigh = high;
    lastEnd = end;
    return RumbleCommand{low, high, end - now};
}

}  // namespace engine::detail
