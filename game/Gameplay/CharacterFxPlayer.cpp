/*
 * Keeps two effect slots, one for the latest hit and one for sleeping, both held weakly because an
 * effect may vanish on its own. Alive filters each access, and a new effect replaces the one in
 * its slot. OnDestroy clears both, since unparented effects would otherwise outlive the character.
 */
#include "game/Gameplay/CharacterFxPlayer.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace game {

engine::GameObject* CharacterFxPlayer::Alive(const std::weak_ptr<engine::GameObject>& object) {
    auto locked = object.lock();
    // An object whose destruction was requested can still be locked; treating it as gone keeps
    // callers from moving it or destroying it twice.
    return locked && !locked->IsDestroyRequested() ? locked.get() : nullptr;
}

engine::Transform& CharacterFxPlayer::PointOf(FxTarget target) const {
    engine::Transform* point = nullptr;
    switch (target) {
        case FxTarget::Feet: point = Feet; break;
        case FxTarget::Body: point = Body; break;
        case FxTarget::Head: point = Head; break;
    }
    return point ? *point : GetTransform();
}

std::weak_ptr<engine::GameObject> CharacterFxPlayer::Spawn(const std::string& fx, engine::Transform& at) {
    // Checked before the instantiator, so a character without effects works even when none was
    // injected.
    if (fx.empty()) return {};
    if (!instantiator) throw std::logic_error("CharacterFxPlayer was not injected: it needs the instantiator");
    engine::InstantiateDesc desc;
    desc.position = at.WorldPosition();
    // glm's constructor takes w first, so this is the identity rotation.
    desc.rotation = glm::quat(1, 0, 0, 0);
    return instantiator->Instantiate(fx, desc);
}

void CharacterFxPlayer::PlayFx(const std::string& fx, FxTarget fxTarget) {
    if (auto* previous = Alive(currentFx)) engine::Object::Destroy(*previous);
    currentFx = Spawn(fx, PointOf(fxTarget));
}

void CharacterFxPlayer::PlaySleepingFx() {
    if (auto* previous = Alive(sleepingFx)) engine::Object::Destroy(*previous);
    sleepingFx = Spawn(sleepingFxPrefab, Head ? *Head : GetTransform());
    if (auto* fx = Alive(sleepingFx)) {
        // Forward (+Z) turned onto world up: the Zs rise whatever way the character lies.
        fx->GetTransform().SetWorldRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    }
}

void CharacterFxPlayer::StopPlaySleepingFx() {
    if (auto* fx = Alive(sleepingFx)) engine::Object::Destroy(*fx);
    sleepingFx.reset();
}

void CharacterFxPlayer::LateUpdate() {
    if (!Head) return;
    // Only the position follows the head; the upward rotation set at the start stays.
    if (auto* fx = Alive(sleepingFx)) fx->GetTransform().SetWorldPosition(Head->WorldPosition());
}

void CharacterFxPlayer::OnDestroy() {
    StopPlaySleepingFx();
    if (auto* fx = Alive(currentFx)) engine::Object::Destroy(*fx);
    currentFx.reset();
}

}  // namespace game
