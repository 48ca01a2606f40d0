/*
 * Plays the sounds and haptics of the gameplay in response to signals and to the spawner's events.
 * The awake counter remembers how many characters were awake at the last change, which lets a hit
 * that wakes a sleeper sound different from one on a character already awake.
 */
#include "game/Gameplay/detail/DrowselGameSounds.h"

#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PickableSpawner.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

void DrowselGameSounds::Initialize() {
    GameSounds::Initialize();
    Play(SoundSettings()->music);
    awakened = signalBus->SubscribeScoped<CharacterAwakened>(
        [this](const CharacterAwakened&) { OnCharacterAwakened(); });
    fellAsleep = signalBus->SubscribeScoped<CharacterFallAsleep>(
        [this](const CharacterFallAsleep&) { OnCharacterFallAsleep(); });
    // A new level starts counting from zero, so its first awakening is heard as one.
    levelStarted = signalBus->SubscribeScoped<LevelStarted>([this](const LevelStarted&) { awake = 0; });
    levelCompleting = signalBus->SubscribeScoped<LevelCompleting>([this](const LevelCompleting&) {
        Play(effects->win);
        Haptic(corvela::HapticType::Success);
    });
    if (pickableSpawner)
        spawned =
            pickableSpawner->PickableSpawned([this](Pickable& pickable) { OnPickableSpawned(pickable); });
}

void DrowselGameSounds::OnPickableSpawned(Pickable& pickable) {
    // One pickable waits at a time and is thrown once, so only the newest one is listened to.
    thrown = pickable.OnThrowFinished([this] { Play(effects->throwSound); });
}

void DrowselGameSounds::OnCharacterAwakened() {
    Play(effects->hit);
    Haptic(corvela::HapticType::LightImpact);
    const int now = AwakeCharacters();
    // The signal comes with every hit, so only a higher count means a sleeper woke: from 1 to 2
    // plays the wake sound, 1 again plays just the hit.
    if (now > awake) Play(effects->wake);
    awake = now;
}

void DrowselGameSounds::OnCharacterFallAsleep() {
    Play(effects->asleep);
    // Lowering the count lets the same character's next awakening play the wake sound again.
    awake = AwakeCharacters();
}

int DrowselGameSounds::AwakeCharacters() const {
    const auto* view = levelViewProvider->GetDrowselLevelView();
    // With no level view there is nobody to count, so the result is 0.
    return view != nullptr ? view->AwakeCharacters() : 0;
}

}  // namespace game
