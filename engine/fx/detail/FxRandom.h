#pragma once
// Internal: seeded PCG32 with platform-independent floats, so an effect with a seed looks the same on
// every machine (the standard distributions are implementation-defined).
#include <cstdint>

namespace engine::detail {

class FxRandom {
public:
    explicit FxRandom(std::uint64_t seed = 1) { Seed(seed); }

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
    /// Uniform in [a, b]; exactly a when a == b (and no draw is wasted on constants).
    float Range(float a, float b) { return a == b ? a : a + (b - a) * Unit(); }

private:
    std::uint64_t state = 0;
};

/// Seeds for child systems: well-mixed, so neighbouring children do not look alike.
inline std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t index) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32u) + index + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31u));
}

}  // namespace engine::detail
