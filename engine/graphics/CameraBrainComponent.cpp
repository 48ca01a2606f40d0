#include "engine/graphics/CameraBrainComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/VirtualCameraComponent.h"

namespace engine {

VirtualCameraComponent* CameraBrainComponent::ActiveVirtualCamera() const {
    auto component = shown.lock();
    if (!component || component->IsDestroyed()) return nullptr;
    return component.get();
}

void CameraBrainComponent::ManualUpdate(float dt) {
    const Camera* camera = GetComponent<Camera>();
    const float aspect = camera != nullptr ? camera->Aspect() : 9.0f / 16.0f;
    // The live virtual cameras are listed, not searched for through every scene each frame.
    // Copied into a vector kept between frames rather than walked in place: the live list changes as
    // cameras are enabled or destroyed, which the walk below must not see.
    LiveList<VirtualCameraComponent>::CollectOf(GetGameObject().GetEngine(), cameras);
    for (VirtualCameraComponent* virtualCamera : cameras) {
        if (!virtualCamera->IsActiveAndEnabled()) continue;
        virtualCamera->Sync(aspect);
        brain.Register(virtualCamera->SharedCamera());
    }
    brain.Update(dt);

    shown.reset();
    if (auto active = brain.ActiveCamera()) {
        for (VirtualCameraComponent* virtualCamera : cameras) {
            if (virtualCamera->SharedCamera() == active) shown = WeakFrom(*virtualCamera);
        }
    }
    if (!brain.HasOutput()) return;
    const VirtualCameraState& state = brain.Output();
    Transform& transform = GetTransform();
    transform.SetWorldPosition(state.position);
    transform.SetWorldRotation(state.rotation);
    if (auto* own = GetComponent<Camera>()) own->SetLens(state.lens);
}

void CameraBrainComponent::OnEnable() {
    Engine& engine = GetGameObject().GetEngine();
    lateUpdate = engine.GetLoop().Add(
        LoopPhase::LateUpdate,
        [this, &engine] {
            const Time& time = engine.GetTime();
            ManualUpdate(ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime());
        },
        LateUpdateOrder);
}

void CameraBrainComponent::OnDisable() {
    lateUpdate.Reset();
}

}  // namespace engine
