#pragma once
// The seed the application was started with, for the game's random choices.
#include <cstdint>

namespace game {

/// Bound by the application when it was given a seed; without it random choices use fixed defaults.
struct RandomSeed {
    std::uint64_t Value = 0;
};

}  // namespace game
