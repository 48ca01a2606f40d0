#pragma once
// Shortcuts that tween scene objects through their engine's TweenService: moves, scales, rotations, paths,
// punches, shakes and jumps of a Transform, fades of anything with an alpha. Each tween is tagged with its
// object (TweenKey) so DOKill(object) and IsTweening(object) find it, holds the object only weakly, and
// stops silently once the object has been destroyed: it writes nothing more, and it is killed (with any
// sequence holding it) before the next update. Configure the returned tween as usual (ease, delay, loops,
// callbacks). The shortcuts throw std::logic_error when the object's engine has no TweenService. Main
// thread only.
#include <concepts>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "detail/TargetTween.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"

namespace engine {

/// The tag of the tweens on `object`: the object itself, except that a Transform and its GameObject share
/// one key (the GameObject), so either kills the other's tweens.
const void* TweenKey(const Object& object);

/// Moves the world position to `end` over `duration` seconds.
Tween DOMove(Transform& transform, glm::vec3 end, float duration);
/// Moves only the world height (y) to `endY`.
Tween DOMoveY(Transform& transform, float endY, float duration);
/// Moves the local position (relative to the parent) to `end`.
Tween DOLocalMove(Transform& transform, glm::vec3 end, float duration);
/// Moves only the local height (y) to `endY`.
Tween DOLocalMoveY(Transform& transform, float endY, float duration);
/// Scales the local scale to `end`.
Tween DOScale(Transform& transform, glm::vec3 end, float duration);
/// Scales the local scale to `end` on all three axes.
Tween DOScale(Transform& transform, float end, float duration);
/// Turns the world rotation to the Euler angles `eulerDegrees` (Z, then X, then Y).
Tween DORotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
               TweenManager::RotateMode mode = TweenManager::RotateMode::Fast);
/// Turns the local rotation to the Euler angles `eulerDegrees`.
Tween DOLocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                    TweenManager::RotateMode mode = TweenManager::RotateMode::Fast);
/// Moves the world position from where it is through every world point of `points` (a Catmull-Rom
/// path at constant speed). Throws std::invalid_argument when `points` is empty.
Tween DOPath(Transform& transform, std::vector<glm::vec3> points, float duration, int subdivisions = 10);
/// Punches the local scale towards scale + `punch` and lets it vibrate back to where it was.
Tween DOPunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
/// Shakes the local scale around where it is with per-axis `strength`; ends exactly where it began.
Tween DOShakeScale(Transform& transform, glm::vec3 strength, float duration,
                   TweenManager::ShakeOptions options = {});
/// DOShakeScale with the same strength on all axes.
Tween DOShakeScale(Transform& transform, float strength, float duration,
                   TweenManager::ShakeOptions options = {});
/// Moves the world position to `end` in `jumps` hops of `jumpPower` world units above the straight line
/// (at least one hop); lands exactly on `end`. Linear unless SetEase says otherwise; the ease paces the
/// whole jump.
Tween DOJump(Transform& transform, glm::vec3 end, float jumpPower, int jumps, float duration);

/// Anything a fade can animate: a scene object with a float alpha getter and setter (canvas groups,
/// images, text labels).
template <class T>
concept Fadable = std::derived_from<T, Object> && requires(T& target, float alpha) {
    { target.Alpha() } -> std::convertible_to<float>;
    target.SetAlpha(alpha);
};

/// Fades the alpha of `target` to `endAlpha` over `duration` seconds.
template <Fadable T>
Tween DOFade(T& target, float endAlpha, float duration) {
    TweenService& service = detail::ServiceFor(target, "DOFade");
    std::weak_ptr<T> weak = WeakFrom(target);
    TweenManager::Getter<float> get = [weak]() -> float {
        auto alive = detail::Alive(weak);
        return alive ? static_cast<float>(alive->Alpha()) : 0.0f;
    };
    TweenManager::Setter<float> set = [weak](const float& alpha) {
        if (auto alive = detail::Alive(weak)) alive->SetAlpha(alpha);
    };
    Tween tween = service.Manager().To<float>(std::move(get), std::move(set), endAlpha, duration);
    return detail::TrackTarget(service, target, std::move(tween));
}

/// Kills every tween on `target` (see TweenKey) and every sequence holding one; with `complete` they jump
/// to their end first. Returns how many top-level tweens were killed (0 without a TweenService).
int DOKill(const Object& target, bool complete = false);
/// True while a tween on `target` (directly or inside a sequence) is active and not complete.
bool IsTweening(const Object& target);

}  // namespace engine
