#pragma once
// The moments of a level's life, one bit each.
#include <cstdint>

namespace game {

enum class LevelState : std::uint32_t {
    None = 1,
    Preparing = 2,
    Prepared = 4,
    Started = 8,
    Completing = 16,
    Failing = 32,
    Completed = 64,
    Failed = 128,
};

/// Questions about a LevelState.
struct LevelStateExtensions {
    /// True for Completing and Failing.
    static constexpr bool IsEnding(LevelState state) {
        return state == LevelState::Completing || state == LevelState::Failing;
    }
    /// True for Completed and Failed.
    static constexpr bool IsEnded(LevelState state) {
        return state == LevelState::Completed || state == LevelState::Failed;
    }
};

/// The member's name ("Started").
const char* ToString(LevelState state);

}  // namespace game
