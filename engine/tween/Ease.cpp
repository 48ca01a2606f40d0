/*
 * Maps an easing curve and a time fraction to an eased fraction, and converts curves to and from
 * their names. ApplyEase settles the endpoints itself and passes only times strictly between 0 and
 * 1 to Interior, which picks the matching tweeny curve. The names and the list of curves both come
 * from the table kEases, so a new curve needs a row there as well as a case in Interior.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <stdexcept>
#include <string>

#include <tweeny/easing.h>

namespace engine {

namespace {

struct EaseEntry {
    Ease ease;
    std::string_view name;
};

// Rows follow the enum's declaration order, which AllEases promises to its callers; the name
// lookups would work in any order. The explicit 31 must grow with the enum: an extra row does not
// compile, while a count larger than the rows leaves entries with an empty name and the enum's
// first value.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// Built at compile time from kEases, so the span AllEases returns points at static storage and
// stays valid for the whole run.
constexpr std::array<Ease, kEases.size()> kAll = [] {
    std::array<Ease, kEases.size()> all{};
    for (std::size_t i = 0; i < kEases.size(); ++i) all[i] = kEases[i].ease;
    return all;
}();

template <class Curve>
float Run(const Curve& curve, float t) {
    // With start 0 and end 1 the curve's value is the eased fraction itself: quadraticIn at t =
    // 0.5 gives 0.25.
    return curve.run(t, 0.0f, 1.0f);
}

// Interior of the curve; the endpoints are pinned by ApplyEase because some of the classic formulas
// (the exponential ones) miss 0 and 1 by about 2^-10.
float Interior(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Run(E::linear, t);
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value outside the enum, such as a cast integer, which then moves linearly.
    return t;
}

}  // namespace

std::span<const Ease> AllEases() {
    return kAll;
}

float ApplyEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    return Interior(ease, t);
}

std::string_view EaseName(Ease ease) {
    for (const auto& entry : kEases) {
        if (entry.ease == ease) return entry.name;
    }
    // A value that is not in the table gets the name of the curve Interior falls back to, so the
    // result can still be read back as an ease.
    return "Linear";
}

std::optional<Ease> TryEaseFromName(std::string_view name) {
    for (const auto& entry : kEases) {
        // The comparison is exact and case-sensitive: "OutBack" is found, "outback" is not.
        if (entry.name == name) return entry.ease;
    }
    return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
    if (auto ease = TryEaseFromName(name)) return *ease;
    throw std::invalid_argument("Unknown ease name: \"" + std::string(name) + "\"");
}

}  // namespace engine
