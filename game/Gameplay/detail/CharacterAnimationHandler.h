#pragma once
// Drives a character's animator: pose set on start, wake, sleep and win triggers.
#include "GameplayEnums.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

/// Sets the "Location" and "CharacterType" parameters when it starts and the "WakeUp", "Sleep" and "Win"
/// triggers on request. Wake and sleep only fire on a change of state. Main thread only.
class CharacterAnimationHandler final : public engine::Component {
public:
    /// Set in content.
    AnimationLocation animationLocation = AnimationLocation::Office;
    /// Set in content.
    AnimatedCharacterType animatedCharacterType = AnimatedCharacterType::Default;
    /// Set in content; may be null (then nothing animates).
    engine::Animator* animator = nullptr;

    /// "WakeUp" unless already awake.
    void InvokeWakeUp();
    /// "Sleep" unless already asleep.
    void InvokeSleep();
    /// "Win", always.
    void InvokeWin();
    /// "Sleep", whatever the state.
    void InvokeSleepState();
    /// "Sleep", whatever the state.
    void InvokeIdleAnimation();
    /// The trigger with identifier `stateHash` (Animator::StringToHash).
    void InvokeAnimatonState(int stateHash);
    /// Does nothing (no working pose in this game).
    void InvokeWorkingAnimation() {}
    /// Does nothing (no working pose in this game).
    void InvokeWorkState() {}
    /// True between a wake trigger and the next sleep trigger.
    bool IsCharacterAwaken() const { return isCharacterAwaken; }

protected:
    void Start() override;

private:
    void SetTrigger(int id);

    bool isCharacterAwaken = false;
};

}  // namespace game
