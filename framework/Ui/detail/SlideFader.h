#pragma once
// The shared body of BottomUpFader and RightLeftFader: slides the object along one local axis.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "framework/Ui/UiFader.h"

namespace corvela::detail {

/// Slides in from `delta` away along `axis` (0: x, 1: y) and out by `delta`, on scaled time.
class SlideFader : public UiFader {
public:
    /// False (default) negates `delta` when the fader awakes, so the object comes in from below (or the
    /// left) and leaves that way.
    bool invert = false;
    /// Seconds of one slide.
    float duration = 0.2f;
    /// Distance of the slide, canvas units (whole number, as authored).
    int delta = 0;

    void FadeIn(std::function<void()> onFinished) override;
    void FadeOut(std::function<void()> onFinished) override;

protected:
    explicit SlideFader(int axis) : axis(axis) {}
    void Awake() override;
    void OnDestroy() override;

private:
    /// Stops a running slide; returns where the object rests (taken now when no slide was running).
    glm::vec3 BeginSlide();
    glm::vec3 Offset() const;

    int axis;
    std::optional<glm::vec3> rest;
};

}  // namespace corvela::detail
