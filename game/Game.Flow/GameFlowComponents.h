#pragma once
// Scene components of the start-up flow: the first scene's loader, the container starter of the
// "Loader" scene, and the "Game" scene's activation check.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/di/SceneContext.h"

namespace game {

/// In "Splash": waits one frame, loads "Loader" additively, waits for it, then unloads "Splash".
class InitialSplash : public engine::Component {
protected:
    void Start() override;
};

/// Builds its scene's container (`sceneContext`) when it is created, not earlier.
class StartSceneLoader : public engine::Component {
public:
    engine::di::SceneContext* sceneContext = nullptr;
    /// Kept for the content; nothing reads it.
    std::string defaultSceneToLoad = "Splash";

protected:
    void Awake() override;
};

/// In "Game": makes "Game" the active scene when it starts.
class GameSceneChecker : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
