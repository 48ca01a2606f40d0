/*
 * Switches between an asleep and an awake face by polling the character. The last shown state is
 * kept, so the face objects are touched only when it changes; no character counts as asleep.
 */
#include "game/Gameplay/detail/SleeperFace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Gameplay/CharacterView.h"

namespace game {

void SleeperFace::Start() {
    Show(character != nullptr && character->IsWokenUp());
}

void SleeperFace::LateUpdate() {
    const bool awake = character != nullptr && character->IsWokenUp();
    if (awake != showingAwake) Show(awake);
}

void SleeperFace::Show(bool awake) {
    showingAwake = awake;
    if (asleepFace != nullptr) asleepFace->GetGameObject().SetActive(!awake);
    if (awakeFace != nullptr) awakeFace->GetGameObject().SetActive(awake);
}

}  // namespace game
