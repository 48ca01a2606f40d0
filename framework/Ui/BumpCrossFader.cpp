/*
 * Fades a UI object by tweening its scale and its CanvasGroup alpha side by side. Both directions
 * first kill the tweens targeted at this component, so a new fade replaces a running one, and the
 * finish callback hangs on one of the two tweens. Awake() has to record restScale before either
 * fade, because both compute their scales from it.
 */
#include "framework/Ui/BumpCrossFader.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/Ui/detail/UiTweens.h"
#include "framework/Utils/UtilityFunctions.h"

namespace corvela {

namespace {
constexpr float FadeInSeconds = 0.1f;
constexpr float FadeOutSeconds = 0.15f;
// A fade out does not shrink to nothing: a rest scale of 2 ends at 1.8 while the alpha goes to 0.
constexpr float ShrunkScale = 0.9f;

// The getters return a neutral value once their target is gone, and the setters then drop the
// write, so a tween that outlives the object does no harm.
engine::TweenManager::Getter<glm::vec3> ScaleGetter(std::weak_ptr<engine::GameObject> weak) {
    return [weak]() -> glm::vec3 {
        auto object = weak.lock();
        return object && !object->IsDestroyed() ? object->GetTransform().LocalScale() : glm::vec3(1.0f);
    };
}
engine::TweenManager::Setter<glm::vec3> ScaleSetter(std::weak_ptr<engine::GameObject> weak) {
    return [weak](const glm::vec3& value) {
        auto object = weak.lock();
        if (object && !object->IsDestroyed()) object->GetTransform().SetLocalScale(value);
    };
}
engine::TweenManager::Getter<float> AlphaGetter(std::weak_ptr<engine::CanvasGroup> weak) {
    return [weak]() -> float {
        auto group = weak.lock();
        return group && !group->IsDestroyed() ? group->Alpha() : 0.0f;
    };
}
engine::TweenManager::Setter<float> AlphaSetter(std::weak_ptr<engine::CanvasGroup> weak) {
    return [weak](const float& value) {
        auto group = weak.lock();
        if (group && !group->IsDestroyed()) group->SetAlpha(value);
    };
}
}  // namespace

void BumpCrossFader::Awake() {
    corvela::GetOrAddComponent<engine::CanvasGroup>(GetGameObject());
    // Read once, before a fade changes the scale; reading it during a tween would make a passing
    // size the new rest size.
    restScale = GetTransform().LocalScale();
}

// The tweens are keyed by this raw pointer, so they must go before it dangles.
void BumpCrossFader::OnDestroy() { detail::UiTweens::KillByTarget(GetGameObject().GetEngine(), this); }

engine::CanvasGroup* BumpCrossFader::Group() const { return GetComponent<engine::CanvasGroup>(); }

void BumpCrossFader::FadeIn(std::function<void()> onFinished) {
    auto& object = GetGameObject();
    auto& tweens = detail::UiTweens::Of(object.GetEngine());
    tweens.KillByTarget(this);
    auto weak = engine::WeakFrom(object);
    object.GetTransform().SetLocalScale(restScale * scale);
    // The callback sits on the scale tween, so FadeIn ends after `time`, whatever the fixed 0.1 s
    // of the alpha, and still ends when there is no CanvasGroup.
    tweens.To<glm::vec3>(ScaleGetter(weak), ScaleSetter(weak), restScale, time)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(unscaledTime)
        .SetTarget(this)
        .OnComplete([done = std::move(onFinished)] {
            if (done) done();
        });
    if (auto* group = Group()) {
        group->SetAlpha(0.0f);
        auto weakGroup = engine::WeakFrom(*group);
        tweens.To<float>(AlphaGetter(weakGroup), AlphaSetter(weakGroup), 1.0f, FadeInSeconds)
            .SetUpdate(unscaledTime)
            .SetTarget(this);
    }
}

void BumpCrossFader::FadeOut(std::function<void()> onFinished) {
    auto& object = GetGameObject();
    // In this case onFinished is not called.
    if (IsDestroyed() || object.IsDestroyed()) return;
    auto& tweens = detail::UiTweens::Of(object.GetEngine());
    tweens.KillByTarget(this);
    auto weak = engine::WeakFrom(object);
    tweens.To<glm::vec3>(ScaleGetter(weak), ScaleSetter(weak), restScale * ShrunkScale, FadeOutSeconds)
        .SetUpdate(unscaledTime)
        .SetTarget(this);
    auto* group = Group();
    // The alpha tween carries onFinished here, so a group must exist even if it was removed after
    // Awake().
    if (group == nullptr) group = &object.AddComponent<engine::CanvasGroup>();
    auto weakGroup = engine::WeakFrom(*group);
    tweens.To<float>(AlphaGetter(weakGroup), AlphaSetter(weakGroup), 0.0f, FadeOutSeconds)
        .SetUpdate(unscaledTime)
        .SetTarget(this)
        .OnComplete([done = std::move(onFinished)] {
            if (done) done();
        });
}

}  // namespace corvela
