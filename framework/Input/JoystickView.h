#pragma once
// The on-screen joystick: a marker at the press point and a span stretched toward the knob, shown while a
// drag lasts and faded out after it. An injectable view: it binds itself in its container while it lives.
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"
#include "engine/tween/Tween.h"
#include "framework/Input/Joystick.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace orvane {

/// Draws the joystick's state; gives the joystick its size and dead zone when it starts.
class JoystickView final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&JoystickView::joystick, engine::di::Optional(&JoystickView::container));
    }

    /// Radius of the stick (pixels).
    float size = 150.0f;
    /// Dead zone (pixels).
    float threshold = 10.0f;
    /// False keeps the view hidden (the joystick still works).
    bool isVisible = true;
    std::weak_ptr<engine::RectTransform> originMarker;
    std::weak_ptr<engine::RectTransform> span;
    std::vector<std::weak_ptr<engine::UiImage>> images;
    /// How much the span stretches per pixel of deflection, relative to its height.
    float spanCoef = 1.0f;

    /// True between a drag's start and its end.
    bool IsFollowing() const { return following; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStart();
    void OnEnd();
    void KillTweens();
    void SetAlpha(float alpha);

    std::shared_ptr<Joystick> joystick;
    std::shared_ptr<engine::di::Container> container;
    engine::di::Registration registration;
    engine::Subscription started;
    engine::Subscription ended;
    std::optional<engine::Tween> scaling;
    std::vector<engine::Tween> fade;
    bool following = false;
};

}  // namespace orvane
