#pragma once
// A small seeded generator (PCG32) with platform-independent floats: the same seed gives the same effect or
// shake on every machine (the standard distributions are implementation-defined).
#include <cstdint>

namespace engine {

/// Deterministic for a seed; not for anything that must be unpredictable. Not thread-safe.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence of `seed`.
    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }

    /// The next 32 random bits.
    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [a, b); exactly a when a == b (and no draw is wasted on constants).
    float Range(float a, float b) { return a == b ? a : a + (b - a) * Unit(); }

private:
    std::uint64_t state = 0;
};

}  // namespace engine
