#pragma once
// Drives the real camera from the virtual cameras: each update it picks the live camera with the highest
// priority (ties: the one activated last) and, when the pick changes, blends from what the real camera
// showed at that moment to the new camera over the blend time. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "detail/VirtualCameraState.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

/// Selects, blends and outputs the state the real camera should take.
class CameraBrain {
public:
    /// How a blend moves from the old view to the new one.
    enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };
    /// A blend's curve and length.
    struct Blend {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 2.0f;  ///< seconds; 0 cuts
    };

    /// Blend used for every camera change.
    void SetDefaultBlend(Blend blend) { defaultBlend = blend; }
    Blend DefaultBlend() const { return defaultBlend; }

    /// Adds a camera to the selection; the brain keeps only a weak reference (a destroyed camera drops out).
    void Register(const std::shared_ptr<VirtualCamera>& camera);
    /// Removes a camera from the selection (the shown view stays until another camera is picked).
    void Unregister(const VirtualCamera& camera);

    /// Updates every live camera by `dt` seconds (the caller picks scaled or unscaled time), picks the
    /// camera to show and advances the blend. A change found here starts its blend at this update; the blend
    /// is over after `time` further seconds of updates.
    void Update(float dt);

    /// The state for the real camera, as of the last Update.
    const VirtualCameraState& Output() const { return output; }
    /// False until some camera was live at an Update.
    bool HasOutput() const { return hasOutput; }
    /// The camera being shown (or blended to); nullptr when none is live.
    std::shared_ptr<VirtualCamera> ActiveCamera() const { return current.lock(); }
    /// True while a blend is in progress.
    bool IsBlending() const { return blending; }
    /// 0..1 through the running blend (1 when not blending).
    float BlendProgress() const;

private:
    struct Entry {
        std::weak_ptr<VirtualCamera> camera;
        bool wasActive = false;
        std::uint64_t activation = 0;
    };

    std::vector<Entry> entries;
    std::weak_ptr<VirtualCamera> current;
    Blend defaultBlend;
    Blend running;
    VirtualCameraState from;
    VirtualCameraState output;
    float elapsed = 0.0f;
    std::uint64_t activations = 0;
    bool blending = false;
    bool hasOutput = false;
};

}  // namespace engine
