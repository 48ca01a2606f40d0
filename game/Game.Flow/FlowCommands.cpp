/*
 * Runs scene changes as engine routines and presents them to callers as awaitable commands. A
 * command creates a completion source, passes a copy to the routine it starts, and awaits the
 * source's task; the routine polls its scene operations and sets the result as its last step,
 * which lets the command finish. The copies share one state, which is what connects the two sides.
 */
#include "game/Game.Flow/FlowCommands.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "game/Game.Flow/Scenes.h"

namespace game {

namespace {

// Waits are written as loops over trivial awaitables: GCC 12 mishandles non-trivial temporaries inside
// co_await expressions in loops (they are destroyed twice).
engine::Routine SwitchScene(std::string sceneName, engine::TaskCompletionSource<bool> done) {
    auto& scenes = engine::Engine::RequireCurrent("SwitchSceneCommand").GetScenes();
    // Names of the scenes loaded now; unloading changes the indices, so take them all first.
    std::vector<std::string> loaded;
    const size_t count = scenes.SceneCount();
    for (size_t i = 0; i < count; ++i) loaded.push_back(scenes.GetSceneAt(i).Name());
    for (const auto& name : loaded) {
        if (name == Scenes::Loader || name == Scenes::Splash) continue;
        // Earlier passes waited across frames, so a scene on the list may be gone by now.
        if (!scenes.GetSceneByName(name)) continue;
        auto unload = scenes.UnloadSceneAsync(name);
        while (!unload.IsDone()) co_await engine::NextFrame{};
    }
    // The loop does not spare the target: switching to "Game" while it is loaded unloads it first,
    // so the scene starts afresh.
    auto load = scenes.LoadSceneAsync(sceneName, true);
    while (!load.IsDone()) co_await engine::WaitForSeconds{0.1f};
    if (auto* scene = scenes.GetSceneByName(sceneName)) scenes.SetActiveScene(*scene);
    // Set only after activation, so a waiting command resumes with the new scene already active.
    done.TrySetResult(true);
}

engine::Routine UnloadGame(engine::TaskCompletionSource<> done) {
    auto& scenes = engine::Engine::RequireCurrent("UnloadGameSceneCommand").GetScenes();
    if (scenes.GetSceneByName(Scenes::Game)) {
        auto unload = scenes.UnloadSceneAsync(Scenes::Game);
        while (!unload.IsDone()) co_await engine::NextFrame{};
    }
    done.TrySetResult();
}

}  // namespace

engine::Task<> SwitchSceneCommand::Execute() {
    engine::TaskCompletionSource<bool> done;
    coroutineProvider->StartRoutine(SwitchScene(Scene(), done));
    // Without blocking, this local source goes away while the load still runs; the routine holds
    // its own copy and can set the result with nobody waiting.
    if (BlockExecution()) co_await done.GetTask();
}

std::string SwitchToGameCommand::Scene() const {
    return Scenes::Game;
}
std::string StartGameSceneLoadingCommand::Scene() const {
    return Scenes::Game;
}

engine::Task<> UnloadGameSceneCommand::Execute() {
    engine::TaskCompletionSource<> done;
    coroutineProvider->StartRoutine(UnloadGame(done));
    co_await done.GetTask();
}

engine::Task<> WaitFrameCommand::Execute() {
    co_await corvela::AsyncTools::GetAwaiter(0);
}

engine::Task<> InitSplashCommand::Execute() {
    splash->Init();
    co_return;
}

engine::Task<> RemoveSplashCommand::Execute() {
    engine::TaskCompletionSource<> removed;
    splash->Remove([removed]() mutable { removed.TrySetResult(); }, 0.9f);
    co_return;
}

}  // namespace game
