#pragma once
// A character's state and timing: asleep, woken by hits for a configured time, asleep again.
#include <memory>
#include <string>
#include <vector>

#include "detail/CharacterAnimationHandler.h"
#include "detail/CharacterFxPlayer.h"
#include "detail/GameplayEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// On the character's root. Every hit wakes it (again), fires CharacterAwakened and restarts its wake
/// countdown (scaled time, frame-stepped on this object); when the countdown runs out it falls asleep and
/// fires CharacterFallAsleep. Main thread only.
class CharacterView final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&CharacterView::signalBus, &CharacterView::drowselConfigs,
                                   engine::di::Optional(&CharacterView::levelProvider));
    }

    /// Set in content.
    CharacterAnimationHandler* animationHandler = nullptr;
    /// Set in content.
    CharacterFxPlayer* fxPlayer = nullptr;
    /// Set in content: effect template played when a hit brings none.
    std::string fxPlaceolder;

    /// Before a level: asleep, sleeping effect on, and one more wake-countdown subscription to OnWokenUp.
    void InitializeCharacter();
    /// A hit carrying effect template `fx` ("" for none) to play at `fxTarget`.
    void HandleInteraction(const std::string& fx, FxTarget fxTarget);
    /// The level is won: win animation, sleeping effect off, one wake-countdown subscription fewer. The
    /// countdown stops too, and later hits start none, so the character stays awake on the completed
    /// screen until its level goes (or the next InitializeCharacter).
    void OnlevelWin();
    /// Sets the "Win" trigger.
    void PlayWinAnimation();

    /// True while awake.
    bool IsWokenUp() const { return isWokenUp; }
    /// True from OnlevelWin until the next InitializeCharacter.
    bool IsWon() const { return isWon; }
    /// `handler()` on every hit, until the subscription goes away.
    engine::Subscription OnWokenUp(std::function<void()> handler) {
        return wokenUp.Subscribe(std::move(handler));
    }

    /// Seconds of awake time left (scaled time).
    float Timer() const { return timer; }
    /// Seconds a hit keeps the character awake (from the current level's config when it sets one, else the
    /// shared config; read when created).
    float TimeBeforeFallAsleep() const { return timeBeforeFallAsleep; }
    /// Seconds each hit adds (from the config, read when created).
    float TimerStepIncrease() const { return timerStepIncrease; }

protected:
    void Awake() override;

private:
    void InitializeTimer();
    void FallAsleepAfterDelay();
    engine::Routine Delay();
    void FallAsllep();

    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<DrowselConfigs> drowselConfigs;
    std::shared_ptr<ILevelProvider> levelProvider;

    float timeBeforeFallAsleep = 0;
    float timer = 0;
    float timerStepIncrease = 0;
    bool isWokenUp = false;
    bool isWon = false;
    engine::Event<> wokenUp;
    std::vector<engine::Subscription> wokenUpSubscriptions;
    engine::RoutineHandle countdown;
};

}  // namespace game
