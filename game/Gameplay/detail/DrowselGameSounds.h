#pragma once
// The game's sound facade: starts the theme and plays the gameplay's effects and haptics as the level
// goes — a whoosh per throw, a pop and a light haptic per hit, a yawn when a sleeper wakes, a falling
// tone when one dozes off again, a jingle and a success haptic for a won level.
#include <memory>

#include "DrowselSoundSettings.h"
#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "engine/signals/SignalBus.h"
#include "framework/Sounds/GameSounds.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/Gameplay/PickableSpawner.h"

namespace game {

class Pickable;

/// Bound as the one GameSounds of the game. Main thread only.
class DrowselGameSounds final : public corvela::GameSounds {
public:
    static auto Inject() {
        return std::tuple_cat(GameSounds::Inject(),
                              engine::di::Members(&DrowselGameSounds::signalBus, &DrowselGameSounds::effects,
                                                  &DrowselGameSounds::levelViewProvider,
                                                  engine::di::Optional(&DrowselGameSounds::pickableSpawner)));
    }

    /// The base start-up (the switches), then the theme, then listening to the level.
    void Initialize() override;

    /// The effects this facade plays.
    const DrowselSoundSettings& Effects() const { return *effects; }

private:
    void OnPickableSpawned(Pickable& pickable);
    void OnCharacterAwakened();
    void OnCharacterFallAsleep();
    int AwakeCharacters() const;

    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<DrowselSoundSettings> effects;
    engine::di::Lazy<ILevelViewProvider> levelViewProvider;
    std::shared_ptr<PickableSpawner> pickableSpawner;

    // A hit on a sleeper that is already awake pops but does not yawn again.
    int awake = 0;
    engine::Subscription awakened, fellAsleep, levelStarted, levelCompleting;
    engine::Subscription spawned, thrown;
};

}  // namespace game
