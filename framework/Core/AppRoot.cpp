/*
 * Sets the run policy and marks the root object persistent before firing StartApp, so the signal's
 * handlers start with both already in place.
 */
#include "framework/Core/AppRoot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Core/StartApp.h"

namespace corvela {

void AppRoot::Start() {
    auto& engine = engine::Engine::RequireCurrent("AppRoot");
    engine.GetApplication().SetRunInBackground(true);
    engine.GetApplication().SetTargetFrameRate(60);
    engine.GetScenes().DontDestroyOnLoad(GetGameObject().Root());
    signalBus->Fire<StartApp>();
}

}  // namespace corvela
