/*
 * On a trigger contact, swaps the renderer's material and switches off the listed colliders.
 */
#include "game/Gameplay/ItemsColorChanger.h"

namespace game {

void ItemsColorChanger::OnTriggerEnter(engine::Collider&) {
    colored = true;
    if (meshRenderer) meshRenderer->material = coloredMateral;
    for (auto* collider : colliders)
        if (collider) collider->SetEnabled(false);
}

}  // namespace game
