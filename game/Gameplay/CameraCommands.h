#pragma once
// The cameras' steps of the level flow: switching to the camera of each screen, and the celebration
// effect of a completed level. Both reach the game scene's cameras controller through a lazy handle; where
// no game scene is loaded (a flow without one) they do nothing and complete.
#include <memory>

#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "game/Gameplay/GameCamerasController.h"
#include "game/Gameplay/GameplayEnums.h"
#include "game/Gameplay/ILevelViewProvider.h"

namespace game {

/// Moves the targets from the current camera to the camera of CameraType() and switches to it; completes
/// at once, without waiting for the blend.
class SwitchCamera : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&SwitchCamera::camerasController));
    }
    engine::Task<> Execute() final;

protected:
    /// The camera switched to.
    virtual game::CameraType CameraType() const = 0;
    /// What the new camera follows and looks at (null: nothing).
    virtual engine::Transform* Target() const = 0;

    engine::di::Lazy<GameCamerasController> camerasController;
};

/// A switch whose camera follows and looks at the level view's main camera target.
class SwitchToLevelTargetCamera : public SwitchCamera {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&SwitchToLevelTargetCamera::camerasController),
                                   &SwitchToLevelTargetCamera::levelViewProvider);
    }

protected:
    engine::Transform* Target() const override;

    std::shared_ptr<ILevelViewProvider> levelViewProvider;
};

/// The home screen's camera, on the level's main target.
class SwitchToHomeCamera final : public SwitchToLevelTargetCamera {
protected:
    game::CameraType CameraType() const override { return game::CameraType::Home; }
};

/// The play camera, on the level's main target.
class SwitchToGameCamera final : public SwitchToLevelTargetCamera {
protected:
    game::CameraType CameraType() const override { return game::CameraType::Game; }
};

/// The level-completed camera, without targets (it keeps its placed pose).
class SwitchToEndCamera final : public SwitchCamera {
protected:
    game::CameraType CameraType() const override { return game::CameraType::End; }
    engine::Transform* Target() const override { return nullptr; }
};

/// Shows the level-completed effect inside the current level's area, so that it goes with the area;
/// completes at once. A failure to show it is logged and the level's end goes on.
class SpawnParticlesCommand final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&SpawnParticlesCommand::camerasController),
                                   engine::di::Optional(&SpawnParticlesCommand::levelViewProvider));
    }
    engine::Task<> Execute() override;

private:
    engine::di::Lazy<GameCamerasController> camerasController;
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
};

/// The controller behind `handle`, or null when none is bound (no game scene) or the handle was never
/// injected.
std::shared_ptr<GameCamerasController> TryGetCamerasController(
    const engine::di::Lazy<GameCamerasController>& handle);

}  // namespace game
