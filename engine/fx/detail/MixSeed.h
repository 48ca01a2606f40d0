#pragma once
// Internal: seeds of an effect's child systems.
#include <cstdint>

namespace engine::detail {

/// Seeds for child systems: well-mixed, so neighbouring children do not look alike.
inline std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t index) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32u) + index + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31u));
}

}  // namespace engine::detail
