#pragma once
// Pops a window in (a small scale-up that overshoots, with a quick fade) and shrinks it out with a fade.
// Adds a CanvasGroup to its object when it has none. Scaled time unless `unscaledTime` is set.
#include <glm/vec3.hpp>

#include "framework/Ui/UiFader.h"

namespace engine {
class CanvasGroup;
}

namespace corvela {

/// Scale-and-fade transition.
class BumpCrossFader final : public UiFader {
public:
    /// Fraction of its size the object starts from when it pops in.
    float scale = 0.8f;
    /// Seconds of the pop-in scaling (out-back ease).
    float time = 0.2f;
    /// True plays on unscaled time, so the transition also runs while the game is paused.
    bool unscaledTime = false;

    /// Scales from `scale` to full size over `time` and fades in over 0.1 s; completes when the scaling ends.
    void FadeIn(std::function<void()> onFinished) override;
    /// Scales to 0.9 and fades out over 0.15 s; completes when the fade ends. Nothing at all (no
    /// completion) once the object is destroyed.
    void FadeOut(std::function<void()> onFinished) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::CanvasGroup* Group() const;

    glm::vec3 restScale{1.0f};
};

}  // namespace corvela
