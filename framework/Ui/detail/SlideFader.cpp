/*
 * Slides a UI object between its resting place and a spot offset along one local axis, using
 * tweens tagged with the fader itself. Both fades first call BeginSlide, which settles the resting
 * place and kills a running slide, then start a new tween. The tween callbacks hold the object
 * weakly, so a slide does not keep it alive.
 */
#include "framework/Ui/detail/SlideFader.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "framework/Ui/detail/UiTweens.h"

namespace corvela::detail {

namespace {
engine::TweenManager::Getter<glm::vec3> PlacementGetter(std::weak_ptr<engine::GameObject> weak) {
    return [weak]() -> glm::vec3 {
        auto object = weak.lock();
        return object && !object->IsDestroyed() ? LocalPlacement(*object) : glm::vec3(0.0f);
    };
}
engine::TweenManager::Setter<glm::vec3> PlacementSetter(std::weak_ptr<engine::GameObject> weak) {
    return [weak](const glm::vec3& value) {
        auto object = weak.lock();
        if (object && !object->IsDestroyed()) SetLocalPlacement(*object, value);
    };
}
}  // namespace

void SlideFader::Awake() {
    // The sign is flipped once, in the field itself: an authored 100 becomes -100, and Offset
    // later uses it as it is.
    if (!invert) delta = -delta;
}

void SlideFader::OnDestroy() {
    UiTweens::KillByTarget(GetGameObject().GetEngine(), this);
}

glm::vec3 SlideFader::Offset() const {
    glm::vec3 offset(0.0f);
    offset[axis] = static_cast<float>(delta);
    return offset;
}

glm::vec3 SlideFader::BeginSlide() {
    auto& tweens = UiTweens::Of(GetGameObject().GetEngine());
    // A slide cut short leaves the object off its place: the place taken before it is the one to keep.
    if (!tweens.IsTweening(this) || !rest) rest = LocalPlacement(GetGameObject());
    // Killing comes after the IsTweening check, which needs to see the old slide.
    tweens.KillByTarget(this);
    return *rest;
}

void SlideFader::FadeIn(std::function<void()> onFinished) {
    const glm::vec3 home = BeginSlide();
    auto& object = GetGameObject();
    // The jump to the far end comes before the tween is made, so the slide runs from there to
    // home.
    SetLocalPlacement(object, home + Offset());
    auto weak = engine::WeakFrom(object);
    UiTweens::Of(object.GetEngine())
        .To<glm::vec3>(PlacementGetter(weak), PlacementSetter(weak), home, duration)
        .SetTarget(this)
        .OnComplete([done = std::move(onFinished)] {
            if (done) done();
        });
}

void SlideFader::FadeOut(std::function<void()> onFinished) {
    const glm::vec3 home = BeginSlide();
    auto& object = GetGameObject();
    auto weak = engine::WeakFrom(object);
    // The target counts from the current placement, not from home: cut short at -40 with an offset
    // of -100, it slides to -140.
    UiTweens::Of(object.GetEngine())
        .To<glm::vec3>(PlacementGetter(weak), PlacementSetter(weak), LocalPlacement(object) + Offset(),
                       duration)
        .SetTarget(this)
        .OnComplete([weak, home, done = std::move(onFinished)] {
            // Back in place, so a later show (or whoever reuses the object) starts from where it belongs.
            if (auto alive = weak.lock(); alive && !alive->IsDestroyed()) SetLocalPlacement(*alive, home);
            if (done) done();
        });
}

}  // namespace corvela::detail
