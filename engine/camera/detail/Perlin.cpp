/*
 * Makes repeatable 1D noise: each whole number gets a slope hashed from its index and the seed,
 * and Perlin1D fades between the lines of the two nearest slopes.
 */
#include "engine/camera/detail/Perlin.h"

#include <cmath>

namespace engine::detail {

std::uint32_t HashMix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

namespace {
float Gradient(std::int64_t cell, std::uint32_t seed) {
    const auto low = static_cast<std::uint32_t>(cell & 0xffffffff);
    const auto high = static_cast<std::uint32_t>((cell >> 32) & 0xffffffff);
    const std::uint32_t h = HashMix(HashMix(low, seed), high);
    // The top 24 bits fit a float exactly; 8388608 of 16777216 maps to 0.
    return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}
}  // namespace

float Perlin1D(double x, std::uint32_t seed) {
    // Rounding down also works below zero: -0.25 gives cell -1 and t 0.75.
    const double cell = std::floor(x);
    const auto i = static_cast<std::int64_t>(cell);
    const auto t = static_cast<float>(x - cell);
    const float a = Gradient(i, seed) * t;
    const float b = Gradient(i + 1, seed) * (t - 1.0f);
    const float fade = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    // A 1D gradient noise peaks at 0.5; doubling makes amplitudes mean "up to this much".
    return 2.0f * (a + (b - a) * fade);
}

}  // namespace engine::detail
