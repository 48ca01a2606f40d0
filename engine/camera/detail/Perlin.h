#pragma once
// Internal: seeded 1D gradient (Perlin) noise in about -1..1, zero at whole numbers.
#include <cstdint>

namespace engine::detail {

float Perlin1D(double x, std::uint32_t seed);
/// A well-mixed 32-bit hash of two values.
std::uint32_t HashMix(std::uint32_t a, std::uint32_t b);

}  // namespace engine::detail
