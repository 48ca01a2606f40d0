/*
 * Drives a character's animator through hashed parameter names. Start writes the location and
 * character type and marks the character asleep; later calls fire triggers. InvokeWakeUp and
 * InvokeSleep share the awake flag and so alternate, while the other calls fire regardless of it.
 * Without an animator nothing is sent.
 */
#include "game/Gameplay/detail/CharacterAnimationHandler.h"

namespace game {

namespace {
const int LocationId = engine::Animator::StringToHash("Location");
const int CharacterTypeId = engine::Animator::StringToHash("CharacterType");
const int SleepId = engine::Animator::StringToHash("Sleep");
const int WakeUpId = engine::Animator::StringToHash("WakeUp");
const int WinId = engine::Animator::StringToHash("Win");
}  // namespace

void CharacterAnimationHandler::Start() {
    isCharacterAwaken = false;
    if (!animator) return;
    animator->SetInteger(LocationId, static_cast<int>(animationLocation));
    animator->SetInteger(CharacterTypeId, static_cast<int>(animatedCharacterType));
}

void CharacterAnimationHandler::SetTrigger(int id) {
    if (animator) animator->SetTrigger(id);
}

void CharacterAnimationHandler::InvokeWakeUp() {
    // Repeated hits on an awake character must not fire the trigger again.
    if (isCharacterAwaken) return;
    SetTrigger(WakeUpId);
    isCharacterAwaken = true;
}

void CharacterAnimationHandler::InvokeSleep() {
    if (!isCharacterAwaken) return;
    SetTrigger(SleepId);
    isCharacterAwaken = false;
}

void CharacterAnimationHandler::InvokeWin() {
    SetTrigger(WinId);
}
// Leaves the awake flag alone, so a later InvokeSleep on an awake character still fires.
void CharacterAnimationHandler::InvokeSleepState() {
    SetTrigger(SleepId);
}
void CharacterAnimationHandler::InvokeIdleAnimation() {
    SetTrigger(SleepId);
}
void CharacterAnimationHandler::InvokeAnimatonState(int stateHash) {
    SetTrigger(stateHash);
}

}  // namespace game
