/*
 * Hides a change behind the clouds: Cover() shows them, waits `duration`, runs the callback and
 * then hides them. FadeIn also keeps its own object inactive during the wait. Without a live
 * CloudsTransition the callback runs at once.
 */
#include "framework/Ui/detail/CloudsFader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "framework/Ui/detail/CloudsTransition.h"
#include "framework/Ui/detail/UiTweens.h"

namespace corvela {

void CloudsFader::Awake() {
    // Looked up once, so a transition created after this Awake() is not used.
    if (auto* found = GetGameObject().GetEngine().GetScenes().FindObjectOfType<CloudsTransition>(true))
        clouds = engine::WeakFrom(*found);
}

void CloudsFader::OnDestroy() {
    detail::UiTweens::KillByTarget(GetGameObject().GetEngine(), this);
    // Clouds brought in for a change that can no longer end must not stay over the screen.
    if (showingClouds)
        if (auto c = clouds.lock(); c && !c->IsDestroyed()) c->Hide();
}

void CloudsFader::FadeIn(std::function<void()> onFinished) {
    Cover(true, std::move(onFinished));
}

void CloudsFader::FadeOut(std::function<void()> onFinished) {
    Cover(false, std::move(onFinished));
}

void CloudsFader::Cover(bool reactivate, std::function<void()> onFinished) {
    auto transition = clouds.lock();
    if (!transition || transition->IsDestroyed()) {
        if (onFinished) onFinished();
        return;
    }
    auto& tweens = detail::UiTweens::Of(GetGameObject().GetEngine());
    tweens.KillByTarget(this);
    auto object = engine::WeakFrom(GetGameObject());
    // The object stays out of sight until the wait is over, then is reactivated before the
    // callback.
    if (reactivate) GetGameObject().SetActive(false);
    transition->Show();
    showingClouds = true;
    std::weak_ptr<CloudsFader> self = engine::WeakFrom(*this);
    std::weak_ptr<CloudsTransition> weakClouds = transition;
    tweens
        .DelayedCall(
            duration,
            [self, object, weakClouds, reactivate, done = std::move(onFinished)] {
                // Cleared before the callback, which may destroy this fader; OnDestroy() then
                // leaves hiding the clouds to the last step here.
                if (auto fader = self.lock()) fader->showingClouds = false;
                if (reactivate)
                    if (auto o = object.lock(); o && !o->IsDestroyRequested()) o->SetActive(true);
                if (done) done();
                if (auto c = weakClouds.lock(); c && !c->IsDestroyed()) c->Hide();
            },
            true)
        .SetTarget(this);
}

}  // namespace corvela
