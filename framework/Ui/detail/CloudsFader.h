#pragma once
// Changes windows under the scene's clouds: the clouds come in, the window appears (or goes) behind
// them, and after `duration` seconds of unscaled time they leave. Without a CloudsTransition in the
// scene both fades complete at once.
#include <memory>

#include "framework/Ui/UiFader.h"

namespace corvela {

class CloudsTransition;

/// Transition through the scene's clouds.
class CloudsFader final : public UiFader {
public:
    /// Seconds of unscaled time the clouds stay on.
    float duration = 1.0f;

    /// With clouds: deactivates the object, shows the clouds, and after `duration` reactivates it,
    /// completes and hides the clouds.
    void FadeIn(std::function<void()> onFinished) override;
    /// With clouds: shows them, and after `duration` completes and hides them.
    void FadeOut(std::function<void()> onFinished) override;
    /// The scene's cloud transition found at Awake (null when there is none).
    CloudsTransition* Clouds() const { return clouds.lock().get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Cover(bool reactivate, std::function<void()> onFinished);

    std::weak_ptr<CloudsTransition> clouds;
    bool showingClouds = false;
};

}  // namespace corvela
