/*
 * Applies its effect to a character on trigger contact, searching up the parents so that a child's
 * collider counts too.
 */
#include "game/Gameplay/Throwable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Gameplay/CharacterView.h"

namespace game {

void Throwable::OnTriggerEnter(engine::Collider& other) {
    if (auto* character = other.GetGameObject().GetComponentInParent<CharacterView>()) {
        character->HandleInteraction(fxEffect, fxTarget);
    }
}

}  // namespace game
