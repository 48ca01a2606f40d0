#pragma once
// The game scene's virtual cameras, one per screen of the level flow: switches between them, shakes the
// live ones and spawns the celebration effect of a completed level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detail/CameraShake.h"
#include "detail/GameplayEnums.h"
#include "detail/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraBrainComponent.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"

namespace game {

/// One in the game scene, and an injectable view: once injected and awake it binds itself in its container
/// (withdrawn again when destroyed), so commands reach it through a lazy handle. Main thread only.
class GameCamerasController final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&GameCamerasController::container),
                                   engine::di::Optional(&GameCamerasController::resources),
                                   engine::di::Optional(&GameCamerasController::instantiator));
    }

    /// The available shakes; filled at Awake from shakeAssets (after any set in code).
    std::vector<CameraShake> shakes;
    /// Set in content: resource paths of CameraShake assets, loaded at Awake.
    std::vector<std::string> shakeAssets;
    /// Set in content: every virtual camera of the scene, in switching order.
    std::vector<VirtualCamera*> cameras;
    /// Set in content: where the celebration effect appears (null: this object).
    engine::Transform* levelCompletedFXPosition = nullptr;
    /// Set in content: template path of the celebration effect ("" shows none).
    std::string levelCompletedFX;

    /// Type of the last switch (None before the first).
    game::CameraType CurrentCameraType() const { return currentCameraType; }
    /// The camera selected by the last switch that found one, or null.
    VirtualCamera* CurrentCamera() const;
    /// The scene's main camera (looked up on first use), or null.
    engine::Camera* MainCamera();
    /// True while the main camera's brain blends between two virtual cameras.
    bool IsBlending();

    /// Activates every camera of `type` (the last one listed becomes current) and deactivates the others.
    /// With no camera of `type` all are deactivated and the current camera stays as it was.
    void SwitchCameraTo(game::CameraType type);
    /// Shakes every active camera that is not shaking with the first shake of `shakeType`; nothing when
    /// no shake has that type.
    void ShakeCamera(CameraShakeType shakeType);
    /// The first camera of `type`, or null.
    VirtualCamera* GetCamera(game::CameraType type) const;
    /// Runs `action` once the brain is not blending, checked from the second frame on (so a switch made
    /// just before has started its blend); at once then without a brain.
    void ExecuteAfterBlend(std::function<void()> action);
    /// Spawns the celebration effect at levelCompletedFXPosition, unrotated; it removes itself once its
    /// particles are gone. Returns the effect's object, or null when there is none to show.
    engine::GameObject* ShowLevelCompletedFX();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::CameraBrainComponent* Brain();

    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<engine::Instantiator> instantiator;
    engine::di::Registration registration;

    game::CameraType currentCameraType = game::CameraType::None;
    std::weak_ptr<VirtualCamera> currentCamera;
    std::weak_ptr<engine::Camera> mainCamera;
    std::weak_ptr<engine::CameraBrainComponent> brain;
};

}  // namespace game
