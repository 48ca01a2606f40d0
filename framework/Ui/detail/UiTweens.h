#pragma once
// The window framework animates with the tween manager of the run's engine::TweenService (installed by
// the runner; tests install their own). Main thread only.
#include <glm/vec3.hpp>

#include "engine/tween/TweenManager.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace corvela::detail {

/// Access to the engine's tween manager for the faders and pop-ups.
class UiTweens {
public:
    /// The manager of `engine`'s TweenService; throws std::logic_error when none is installed.
    static engine::TweenManager& Of(engine::Engine& engine);
    /// The manager, or null when `engine` has no TweenService.
    static engine::TweenManager* Find(engine::Engine& engine);
    /// Kills the tweens tagged with `key` when `engine` has a TweenService (safe while tearing down).
    static void KillByTarget(engine::Engine& engine, const void* key);
};

/// Where a UI object sits in its parent: the RectTransform's anchored position (x, y; z is 0) when it
/// has a RectTransform, else the Transform's local position. Tweens move objects through this so that
/// lazy UI layout never fights them.
glm::vec3 LocalPlacement(engine::GameObject& object);
void SetLocalPlacement(engine::GameObject& object, const glm::vec3& value);

}  // namespace corvela::detail
