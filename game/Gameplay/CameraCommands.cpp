/*
 * Looks up the cameras controller on each run and completes without suspending, with or without
 * one. A switch resets the look of the camera being left before the new one receives its target.
 * The celebration effect is shown first and then moved under the level view, so it shares that
 * view's lifetime.
 */
#include "game/Gameplay/CameraCommands.h"

#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "game/Gameplay/DrowselLevelView.h"

namespace game {

std::shared_ptr<GameCamerasController> TryGetCamerasController(
    const engine::di::Lazy<GameCamerasController>& handle) {
    // A handle can be bound and still fail to resolve; both cases end in null, while other
    // exceptions reach the caller.
    if (!handle.IsBound()) return nullptr;
    try {
        return handle.Get();
    } catch (const engine::di::ResolutionException&) {
        return nullptr;
    }
}

engine::Task<> SwitchCamera::Execute() {
    auto controller = TryGetCamerasController(camerasController);
    if (!controller) co_return;
    if (auto* current = controller->CurrentCamera()) current->ResetLook();
    controller->SwitchCameraTo(CameraType());
    // Read again after the switch, because the earlier pointer belongs to the camera being left.
    if (auto* current = controller->CurrentCamera()) current->LookAt(Target());
    co_return;
}

engine::Transform* SwitchToLevelTargetCamera::Target() const {
    auto* view = levelViewProvider ? levelViewProvider->GetDrowselLevelView() : nullptr;
    if (!view || !view->CameraTargets) return nullptr;
    return view->CameraTargets->MainTarget;
}

engine::Task<> SpawnParticlesCommand::Execute() {
    auto controller = TryGetCamerasController(camerasController);
    if (!controller) co_return;
    try {
        auto* fx = controller->ShowLevelCompletedFX();
        // Without a level view the effect stays where the controller put it.
        auto* view = levelViewProvider ? levelViewProvider->GetDrowselLevelView() : nullptr;
        // Confetti still falling over the next level's home screen would belong to no level.
        if (fx && view) fx->GetTransform().SetParent(&view->GetTransform());
    } catch (const std::exception& error) {
        // A missing effect must not keep the player from the level-completed screen.
        engine::Log::Exception(error);
    }
    co_return;
}

}  // namespace game
