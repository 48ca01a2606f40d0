/*
 * Keeps a level supplied with something to throw. The level start spawns the first pickable, and
 * each finished throw is counted and begins a countdown whose end spawns the next. The level end
 * cancels that cycle before it clears the scene. Pickables are held weakly, so lookups must allow
 * for ones that are already gone.
 */
#include "game/Gameplay/PickableSpawner.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

void PickableSpawner::Initialize() {
    levelStarted = signalBus->SubscribeScoped<LevelStarted>([this](const LevelStarted&) { OnLevelStarted(); });
    levelEnding = signalBus->SubscribeScoped<LevelEnding>([this](const LevelEnding&) { OnLevelEnding(); });
}

std::vector<Pickable*> PickableSpawner::SpawnedPickables() const {
    std::vector<Pickable*> out;
    for (const auto& weak : spawnedPickables) {
        // An object waiting to be destroyed still locks, so the flag is checked as well. The
        // returned raw pointers own nothing.
        if (auto pickable = weak.lock(); pickable && !pickable->IsDestroyRequested()) out.push_back(pickable.get());
    }
    return out;
}

void PickableSpawner::OnLevelStarted() {
    respawnDelay = drowselConfigs->ObjectsRespawnConfig.RespawnDelay;
    throwsThisLevel = 0;
    auto* view = levelViewProvider->GetDrowselLevelView();
    if (!view) {
        engine::Log::Error("<color=red>PickableSpawner: the level has no DrowselLevelView; no pickable spawned</color>");
        return;
    }
    // Stored before Spawn(), which hands it to the factory here and again for each respawn.
    currentLevelType = view->LevelType;
    Spawn();
}

void PickableSpawner::Spawn() {
    auto* view = levelViewProvider->GetDrowselLevelView();
    if (!view || !view->ThrowableInitialPoint) {
        engine::Log::Error("<color=red>PickableSpawner: the level has no throw origin; no pickable spawned</color>");
        return;
    }
    const glm::vec3 position = view->ThrowableInitialPoint->GetTransform().WorldPosition();
    Pickable& pickable = interactablesFactory->CreatePickable(position, currentLevelType);
    spawnedPickables.push_back(engine::WeakFrom(pickable));
    if (pickable.scaler) pickable.scaler->Shake();
    throwSubscriptions.push_back(pickable.OnThrowFinished([this] {
        ++throwsThisLevel;
        StartRespawnCountdown();
    }));
    // Raised last, so a handler already finds the pickable in SpawnedPickables().
    pickableSpawned.Raise(pickable);
}

void PickableSpawner::StartRespawnCountdown() {
    // Only one countdown runs at a time: a second throw finishing during the wait restarts it
    // instead of adding a spawn.
    coroutineProvider->StopRoutine(countdown);
    countdown = coroutineProvider->StartRoutine(RespawnCountdown());
}

engine::Routine PickableSpawner::RespawnCountdown() {
    float t = respawnDelay;
    auto& time = coroutineProvider->GetGameObject().GetEngine().GetTime();
    // With a delay of 0.5 and frames of 0.2 s, t goes 0.3, 0.1, -0.1 and the spawn comes on the
    // third frame.
    while (t > 0) {
        co_await engine::NextFrame{};
        t -= time.DeltaTime();
    }
    // Between the win and LevelEnding a fresh object would only sit on the completed screen.
    if (auto* view = levelViewProvider->GetDrowselLevelView(); view && view->IsWinCommitted) co_return;
    Spawn();
}

void PickableSpawner::OnLevelEnding() {
    coroutineProvider->StopRoutine(countdown);
    countdown = {};
    // Dropped before the pickables are destroyed, so nothing they raise on the way out can count a
    // throw or start a countdown.
    throwSubscriptions.clear();
    for (auto it = spawnedPickables.rbegin(); it != spawnedPickables.rend(); ++it) {
        if (auto pickable = it->lock(); pickable && !pickable->GetGameObject().IsDestroyRequested()) {
            engine::Object::Destroy(pickable->GetGameObject());
        }
    }
    spawnedPickables.clear();
}

}  // namespace game
