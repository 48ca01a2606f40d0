/*
 * Mirrors a joystick's drag on screen. Start hands over the size and dead zone and subscribes to
 * the drag's start and end. The start handler moves the graphics to the press point, makes them
 * opaque and sets the following flag; Update then stretches and turns the span each frame while
 * that flag is set. The end handler clears the flag and starts the shrink and fade tweens, which
 * the next start or destruction kills.
 */
#include "framework/Input/JoystickView.h"

#include "engine/di/Container.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace orvane {

void JoystickView::Awake() {
    if (container)
        registration = container->Bind<JoystickView>().FromInstance(engine::SharedFrom(*this)).Handle();
}

void JoystickView::Start() {
    // The joystick gets these two values only here, so changing this view's fields after Start has
    // no effect on it.
    joystick->Size = size;
    joystick->Threshold = threshold;
    started = joystick->OnStart([this] { OnStart(); });
    ended = joystick->OnEnd([this] { OnEnd(); });
    SetAlpha(0.0f);
}

void JoystickView::OnDestroy() {
    // Both handlers capture this, so the subscriptions are dropped along with the tweens.
    started = {};
    ended = {};
    KillTweens();
    registration.Withdraw();
}

void JoystickView::KillTweens() {
    if (scaling) scaling->Kill();
    scaling.reset();
    for (auto& tween : fade) tween.Kill();
    fade.clear();
}

void JoystickView::SetAlpha(float alpha) {
    for (const auto& weak : images)
        if (auto image = weak.lock()) image->SetAlpha(alpha);
}

void JoystickView::OnStart() {
    if (!isVisible) return;
    // Tweens left from the previous release would otherwise keep shrinking and fading the graphics
    // during the new drag.
    KillTweens();
    // The joystick speaks screen pixels; each rectangle moves its pivot onto the press point.
    for (const auto& weak : {originMarker, span}) {
        if (auto rect = weak.lock())
            rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                      rect->ScreenToLocalPoint(joystick->Position));
    }
    following = true;
    SetAlpha(1.0f);
}

void JoystickView::Update() {
    if (!following) return;
    auto spanRect = span.lock();
    auto marker = originMarker.lock();
    if (!spanRect || !marker) return;
    auto& spanTransform = spanRect->GetTransform();
    const float height = spanRect->Rect().size.y;
    glm::vec3 scale = spanTransform.LocalScale();
    // With height 100 and coefficient 1, a distance of 300 gives scale 3, while 50 gives 0.5 and
    // is raised to 1; a zero height also gives 1.
    scale.x = height > 0.0f ? std::max(joystick->Distance() / height * spanCoef, 1.0f) : 1.0f;
    spanTransform.SetLocalScale(scale);
    // The marker sits on the stick's centre. Screen y grows downward, the canvas's upward.
    const glm::vec2 offset = joystick->Position - joystick->StartPosition;
    // A drag to the right gives 0 + 180 = 180 degrees for the span and 0 for the marker; a drag up
    // the screen gives 270 and 90.
    const float angle = glm::degrees(std::atan2(-offset.y, offset.x)) + 180.0f;
    spanTransform.SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    marker->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(angle - 180.0f), glm::vec3(0, 0, 1)));
}

void JoystickView::OnEnd() {
    if (!isVisible) return;
    following = false;
    if (auto spanRect = span.lock()) {
        auto& transform = spanRect->GetTransform();
        glm::vec3 end = transform.LocalScale();
        end.x = 1.0f;
        scaling = engine::DOScale(transform, end, 0.2f);
    }
    for (const auto& weak : images) {
        if (auto image = weak.lock()) {
            image->SetAlpha(1.0f);
            fade.push_back(engine::DOFade(*image, 0.0f, 0.2f));
        }
    }
}

}  // namespace orvane
