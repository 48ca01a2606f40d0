#pragma once
// Makes the level windows known to content files and to the container's component injection.

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers HomeWindow, GameWindow, LevelCompletedWindow, LevelFailedWindow, LevelNumberLabel and
/// LevelNumberCounter.
void RegisterLevelWindows(engine::ComponentRegistry& registry);

}  // namespace game
