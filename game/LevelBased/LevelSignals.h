#pragma once
// The level flow's signals. Each is a plain record fired fresh; `PrepareLevel` and `LevelReadyToStart` hand
// their level to the commands of their sequences.
#include <memory>
#include <tuple>

#include "game/LevelBased/Level.h"

namespace game {

/// Back to the home screen: prepares the current level behind it.
struct SwitchingToHome {};
/// Puts `level`'s area into the scene.
struct PrepareLevel {
    std::shared_ptr<Level> level;
    static auto Fields(const PrepareLevel& s) { return std::tuple{s.level}; }
};
/// `level`'s area is in place.
struct LevelReadyToStart {
    std::shared_ptr<Level> level;
    static auto Fields(const LevelReadyToStart& s) { return std::tuple{s.level}; }
};
/// Prepares the current level and starts it without the home screen.
struct SkippingHome {};
/// Starts the prepared level one frame later.
struct SwitchingToGame {};
/// The level begins.
struct LevelStarted {};
/// The level is won; its end runs.
struct LevelCompleting {};
/// The player leaves a won level.
struct LevelCompleted {};
/// The level is being lost (the revive offer comes first).
struct ProcessFail {};
/// The player restarts the level.
struct LevelRestarting {};
/// The level is lost; its end runs.
struct LevelFailing {};
/// The player leaves a lost level.
struct LevelFailed {};
/// Any end of a level begins (completion, failure or restart).
struct LevelEnding {};
/// A finished level has been left.
struct LevelEnded {};

}  // namespace game
