/*
 * Implements the splash service, which keeps a weak reference to a view found in the loaded scenes
 * and forwards Show and Remove to it, and a simple view that only toggles its object. Init has to
 * come first: without a live view both calls throw.
 */
#include "game/Game.Flow/Splash.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void SimpleSplash::Show(std::function<void()>, float) {
    GetGameObject().SetActive(true);
}
void SimpleSplash::Remove(std::function<void()>, float) {
    GetGameObject().SetActive(false);
}

void Splash::Init() {
    auto* view = engine::Engine::RequireCurrent("Splash").GetScenes().FindObjectOfType<SplashView>(true);
    if (!view) throw std::runtime_error("No SplashView found in the loaded scenes");
    splashView = engine::SharedFrom(*view);
    view->Init();
}

SplashView& Splash::View() {
    auto view = splashView.lock();
    // A destroyed view may still be held by some shared pointer, so a successful lock alone does
    // not prove it usable.
    if (!view || view->IsDestroyed())
        throw std::logic_error("The splash view is gone (Init() not called, or destroyed)");
    return *view;
}

void Splash::Show(std::function<void()> onComplete, float duration) {
    View().Show(std::move(onComplete), duration);
}
void Splash::Remove(std::function<void()> onComplete, float duration) {
    View().Remove(std::move(onComplete), duration);
}

}  // namespace game
