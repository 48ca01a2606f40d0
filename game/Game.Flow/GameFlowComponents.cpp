/*
 * Links the scenes of the start-up: the first scene loads "Loader" and leaves, a component there
 * runs the scene's container, and "Game" activates itself once started.
 */
#include "game/Game.Flow/GameFlowComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/Game.Flow/Scenes.h"

namespace game {

namespace {
engine::Routine LoadLoader() {
    co_await engine::NextFrame{};
    auto& scenes = engine::Engine::RequireCurrent("InitialSplash").GetScenes();
    auto load = scenes.LoadSceneAsync(Scenes::Loader, true);
    while (!load.IsDone()) co_await engine::NextFrame{};
    // Unloading comes only after the load is done, so "Loader" is present before "Splash" goes.
    if (scenes.GetSceneByName(Scenes::Splash)) scenes.UnloadSceneAsync(Scenes::Splash);
}
}  // namespace

void InitialSplash::Start() {
    // The unload it asks for at the end happens on a later frame, after the routine has finished.
    StartRoutine(LoadLoader());
}

void StartSceneLoader::Awake() {
    // A context assigned beforehand wins; the one on the same game object is only the fallback.
    if (!sceneContext) sceneContext = GetGameObject().GetComponent<engine::di::SceneContext>();
    if (!sceneContext) throw std::logic_error("StartSceneLoader has no scene context to run");
    sceneContext->Run();
}

void GameSceneChecker::Start() {
    auto& scenes = engine::Engine::RequireCurrent("GameSceneChecker").GetScenes();
    if (auto* scene = scenes.GetSceneByName(Scenes::Game)) scenes.SetActiveScene(*scene);
}

}  // namespace game
