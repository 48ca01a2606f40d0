/*
 * Turns keyframes into values over time. Sample finds the two keys around a moment, bends the
 * fraction between them with the earlier key's ease through ApplyKeyEase, and mixes their values.
 * Sampling and the length calculation both rely on a track's keys being sorted by time, which
 * nothing here checks. The ease table serves the lookups in both directions between an ease and
 * its text name.
 */
#include "engine/anim/detail/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

namespace engine {

namespace {

// Keep the size equal to the number of rows: a larger size would add value-initialised rows, whose
// empty names KeyEaseFromName("") would match.
constexpr std::array<std::pair<KeyEase, std::string_view>, 15> easeNames{{
    {KeyEase::Linear, "Linear"},
    {KeyEase::Step, "Step"},
    {KeyEase::InSine, "InSine"},
    {KeyEase::OutSine, "OutSine"},
    {KeyEase::InOutSine, "InOutSine"},
    {KeyEase::InQuad, "InQuad"},
    {KeyEase::OutQuad, "OutQuad"},
    {KeyEase::InOutQuad, "InOutQuad"},
    {KeyEase::InCubic, "InCubic"},
    {KeyEase::OutCubic, "OutCubic"},
    {KeyEase::InOutCubic, "InOutCubic"},
    {KeyEase::InBack, "InBack"},
    {KeyEase::OutBack, "OutBack"},
    {KeyEase::InOutBack, "InOutBack"},
    {KeyEase::OutBounce, "OutBounce"},
}};

// Four arcs of one parabola, each shifted to its own centre and raised so that neighbours meet at
// 1. The second is centred on 1.5 / 2.75; at its edges t is off by 0.5 / 2.75, which gives 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ApplyKeyEase(KeyEase ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN included
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case KeyEase::Linear:
            return t;
        case KeyEase::Step:
            // Holds the earlier key's value for the whole span; the jump to 1 comes from the range
            // check above.
            return 0.0f;
        case KeyEase::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case KeyEase::OutSine:
            return std::sin(t * pi / 2.0f);
        case KeyEase::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case KeyEase::InQuad:
            return t * t;
        case KeyEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case KeyEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case KeyEase::InCubic:
            return t * t * t;
        case KeyEase::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case KeyEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case KeyEase::InBack:
            // Dips below 0 before rising, about -0.09 at t = 0.5, so a mixed value can leave the
            // range of its two keys.
            return c3 * t * t * t - c1 * t * t;
        case KeyEase::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case KeyEase::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) /
                             2.0f;
        case KeyEase::OutBounce:
            return OutBounce(t);
    }
    return t;
}

std::string_view KeyEaseName(KeyEase ease) {
    for (const auto& [value, name] : easeNames) {
        if (value == ease) return name;
    }
    return "?";
}

std::optional<KeyEase> KeyEaseFromName(std::string_view name) {
    for (const auto& [value, text] : easeNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

glm::vec3 AnimationTrack::Sample(float seconds) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // Written as a negation so that a NaN time also lands on the first key.
    if (!(seconds > keys.front().time)) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    // The first key after `seconds`; keys sharing a time make a jump, never a division by zero.
    const auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                        [](float s, const Keyframe& k) { return s < k.time; });
    // The two early returns leave a time inside the track, so `after` is neither the first key nor
    // the end and both references are valid. With keys at 0, 1 and 3, time 2 gives u = 0.5.
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float u = (seconds - a.time) / (b.time - a.time);
    return glm::mix(a.value, b.value, ApplyKeyEase(a.ease, u));
}

// A negative length means "not set": the latest last key over the tracks is used, or 0 without
// keys. An explicit 0 is kept.
float AnimationClip::Length() const {
    if (length >= 0.0f) return length;
    float latest = 0.0f;
    for (const AnimationTrack& track : tracks) {
        if (!track.keys.empty()) latest = std::max(latest, track.keys.back().time);
    }
    return latest;
}

}  // namespace engine
