#pragma once
// Internal: a small seeded generator (PCG32) with platform-independent floats, so a seed gives the same
// shake on every machine (the standard distributions are implementation-defined).
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::detail {

class TweenRandom {
public:
    explicit TweenRandom(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [a, b).
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    /// Uniform direction of length 1.
    glm::vec3 Direction();

private:
    std::uint64_t state = 0;
};

}  // namespace engine::detail
