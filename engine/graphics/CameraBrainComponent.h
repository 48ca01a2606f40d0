#pragma once
// Sits on the main camera and drives it from the virtual cameras: every frame, after every component's
// LateUpdate (so targets have moved), it syncs the live VirtualCameraComponents of all loaded scenes, lets
// the camera library's CameraBrain pick and blend, and writes the result into its object's transform and
// the Camera's lens. Main thread only.
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCameraComponent;

/// The brain of the real camera (needs a Camera on the same object to set its lens).
class CameraBrainComponent final : public Component {
public:
    /// Order of the brain's callback in the LateUpdate phase (after lower orders).
    static constexpr int LateUpdateOrder = 1000;

    /// Blend used for every change of virtual camera.
    CameraBrain::Blend DefaultBlend() const { return brain.DefaultBlend(); }
    void SetDefaultBlend(CameraBrain::Blend blend) { brain.SetDefaultBlend(blend); }
    /// Blends and noise advance on unscaled time (true) or scaled time (false, the default).
    bool ignoreTimeScale = false;

    /// True while a blend between two virtual cameras is in progress.
    bool IsBlending() const { return brain.IsBlending(); }
    /// The virtual camera shown (or blended to), or nullptr.
    VirtualCameraComponent* ActiveVirtualCamera() const;
    /// The library's brain, for its output and blend progress.
    const CameraBrain& Brain() const { return brain; }

    /// One update by `dt` seconds (the LateUpdate callback calls it with the frame's delta time).
    void ManualUpdate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraBrain brain;
    Subscription lateUpdate;
    std::weak_ptr<VirtualCameraComponent> shown;
};

}  // namespace engine
