#pragma once
// Places a pickable at the throw origin when a level starts and a new one after every throw.
#include <memory>
#include <vector>

#include "detail/IInteractablesFactory.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/CoroutineProvider.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/Gameplay/Pickable.h"

namespace game {

/// Listens to LevelStarted (first pickable; reads the respawn delay and the level type) and LevelEnding
/// (stops the countdown and removes every pickable of the level). The respawn countdown is frame-stepped
/// on the routine host in scaled time; a delay of zero or less spawns in the frame of the throw.
/// Main thread only.
class PickableSpawner final : public engine::di::IInitializable {
public:
    static auto Inject() {
        return engine::di::Members(&PickableSpawner::interactablesFactory,
                                   &PickableSpawner::levelViewProvider, &PickableSpawner::signalBus,
                                   &PickableSpawner::coroutineProvider, &PickableSpawner::drowselConfigs);
    }

    void Initialize() override;

    /// `handler(pickable)` after every spawn, until the subscription goes away.
    engine::Subscription PickableSpawned(std::function<void(Pickable&)> handler) {
        return pickableSpawned.Subscribe(std::move(handler));
    }
    /// The pickables of the current level still in the scene, in spawn order.
    std::vector<Pickable*> SpawnedPickables() const;
    /// Pickables thrown since the last level start (kept after the level ends, for its result screen).
    int ThrowsThisLevel() const { return throwsThisLevel; }

private:
    void OnLevelStarted();
    void OnLevelEnding();
    void Spawn();
    void StartRespawnCountdown();
    engine::Routine RespawnCountdown();

    std::shared_ptr<IInteractablesFactory> interactablesFactory;
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<corvela::CoroutineProvider> coroutineProvider;
    std::shared_ptr<DrowselConfigs> drowselConfigs;

    float respawnDelay = 0;
    int throwsThisLevel = 0;
    LevelType currentLevelType = LevelType::Office;
    engine::RoutineHandle countdown;
    std::vector<std::weak_ptr<Pickable>> spawnedPickables;
    std::vector<engine::Subscription> throwSubscriptions;
    engine::Event<Pickable&> pickableSpawned;
    engine::Subscription levelStarted;
    engine::Subscription levelEnding;
};

}  // namespace game
