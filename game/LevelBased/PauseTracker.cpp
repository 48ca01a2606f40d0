/*
 * Listens to the application from Awake to OnDestroy and passes each notification on through the
 * component's own events, logging before subscribers run.
 */
#include "game/LevelBased/PauseTracker.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void PauseTracker::Awake() {
    auto& application = GetGameObject().GetEngine().GetApplication();
    pauseSubscription = application.OnPause([this](bool isPaused) { OnPause(isPaused); });
    quitSubscription = application.OnQuitting([this] { OnQuitting(); });
}

void PauseTracker::OnDestroy() {
    // The handlers capture this, so they must be detached before the component goes away.
    pauseSubscription.Reset();
    quitSubscription.Reset();
}

void PauseTracker::OnPause(bool isPaused) {
    engine::Log::Info(fmt::format("Application paused <color=blue>{0}</color>", isPaused));
    applicationPause.Raise(isPaused);
}

void PauseTracker::OnQuitting() {
    engine::Log::Info("Application quitting");
    applicationQuitting.Raise();
}

}  // namespace game
