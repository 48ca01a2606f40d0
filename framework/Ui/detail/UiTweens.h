#pragma once
// The tween manager the window framework animates with: one per engine, owned by a component on a
// persistent object "UiTweens" created on first use, advanced once per frame in the Update phase with
// the frame's scaled and unscaled times. Destroying the engine destroys it with its tweens (no callbacks).
// Main thread only.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Engine;
}

namespace corvela::detail {

/// Owner of the UI's tween manager.
class UiTweens final : public engine::Component {
public:
    /// The manager of `engine`, creating its owner in the persistent scene when there is none.
    static engine::TweenManager& Of(engine::Engine& engine);
    /// The manager of `engine`, or null when it has none (never creates one: safe while tearing down).
    static engine::TweenManager* Find(engine::Engine& engine);
    /// Kills the tweens tagged with `key` when `engine` has a manager.
    static void KillByTarget(engine::Engine& engine, const void* key);

    engine::TweenManager& Manager() { return manager; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::TweenManager manager;
    engine::Subscription tick;
};

/// Where a UI object sits in its parent: the RectTransform's anchored position (x, y; z is 0) when it
/// has a RectTransform, else the Transform's local position. Tweens move
/// objects through this so that lazy UI layout never fights them.
glm::vec3 LocalPlacement(engine::GameObject& object);
void SetLocalPlacement(engine::GameObject& object, const glm::vec3& value);

}  // namespace corvela::detail
