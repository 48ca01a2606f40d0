#include "game/Gameplay/CharacterView.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/LevelBased/Level.h"

namespace game {

void CharacterView::Awake() { InitializeTimer(); }

void CharacterView::InitializeTimer() {
    if (!drowselConfigs) throw std::logic_error("CharacterView was not injected: it needs DrowselConfigs");
    timeBeforeFallAsleep = drowselConfigs->CharacterTimerConfig.CharacterAwakeTimer;
    if (const auto level = levelProvider ? levelProvider->CurrentLevel() : nullptr;
        level && level->Config().CharacterAwakeTimer > 0) {
        timeBeforeFallAsleep = level->Config().CharacterAwakeTimer;
    }
    timerStepIncrease = drowselConfigs->CharacterTimerConfig.TimerStepIncrease;
}

void CharacterView::InitializeCharacter() {
    isWokenUp = false;
    isWon = false;
    if (fxPlayer) fxPlayer->PlaySleepingFx();
    wokenUpSubscriptions.push_back(wokenUp.Subscribe([this] { FallAsleepAfterDelay(); }));
}

void CharacterView::HandleInteraction(const std::string& fx, FxTarget fxTarget) {
    const std::string& effect = fx.empty() ? fxPlaceolder : fx;
    isWokenUp = true;
    if (fxPlayer) {
        fxPlayer->StopPlaySleepingFx();
        fxPlayer->PlayFx(effect, fxTarget);
    }
    if (animationHandler) animationHandler->InvokeWakeUp();
    signalBus->Fire(CharacterAwakened{});
    wokenUp.Raise();
    // After the countdown's first step, so a hit buys CharacterAwakeTimer + TimerStepIncrease; a countdown
    // that ended at once (a negative timer) left the character asleep and adds nothing.
    if (isWokenUp) timer += timerStepIncrease;
}

void CharacterView::FallAsleepAfterDelay() {
    if (!IsActiveAndEnabled()) return;  // routines need a live host; an inactive character stays awake
    if (isWon) return;
    StopRoutine(countdown);
    countdown = StartRoutine(Delay());
}

engine::Routine CharacterView::Delay() {
    timer = timeBeforeFallAsleep;
    auto& time = GetGameObject().GetEngine().GetTime();
    while (timer >= 0) {
        timer -= time.DeltaTime();
        co_await engine::NextFrame{};
    }
    FallAsllep();
}

void CharacterView::FallAsllep() {
    StopRoutine(countdown);
    countdown = {};
    timer = timeBeforeFallAsleep;
    if (animationHandler) animationHandler->InvokeSleep();
    if (fxPlayer) fxPlayer->PlaySleepingFx();
    isWokenUp = false;
    signalBus->Fire(CharacterFallAsleep{});
}

void CharacterView::OnlevelWin() {
    if (animationHandler) animationHandler->InvokeWin();
    if (fxPlayer) fxPlayer->StopPlaySleepingFx();
    if (!wokenUpSubscriptions.empty()) wokenUpSubscriptions.pop_back();
    // A sleeper nodding off (and the asleep tone) on the "Everyone is awake" card contradicts the win.
    isWon = true;
    StopRoutine(countdown);
    countdown = {};
}

void CharacterView::PlayWinAnimation() {
    if (animationHandler) animationHandler->InvokeWin();
}

}  // namespace game
