#pragma once
// Spawns a character's effects: the sleeping Zs above the head and one hit effect at a time.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/Inject.h"
#include "engine/resources/Instantiator.h"
#include "game/Gameplay/GameplayEnums.h"

namespace game {

/// Effects are templates given by resource path, instantiated unparented at a body point. A hit effect
/// stays where it began; the sleeping effect keeps to the head as the pose moves it (a lying pose turns
/// the head far from where it stood). Both go with the character. Main thread only.
class CharacterFxPlayer final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(engine::di::Optional(&CharacterFxPlayer::instantiator)); }

    /// Set in content: template of the sleeping effect ("" plays none).
    std::string sleepingFxPrefab;
    /// Set in content: the body points; a missing one falls back to this object's transform.
    engine::Transform* Head = nullptr;
    engine::Transform* Body = nullptr;
    engine::Transform* Feet = nullptr;

    /// Replaces the last hit effect with `fx` (a template path; "" plays none) at the point of `fxTarget`.
    void PlayFx(const std::string& fx, FxTarget fxTarget);
    /// Restarts the sleeping effect at the head, its forward axis turned to world up.
    void PlaySleepingFx();
    /// Removes the sleeping effect, if any.
    void StopPlaySleepingFx();

    /// The last hit effect spawned, or null once it is gone.
    engine::GameObject* CurrentFx() const { return Alive(currentFx); }
    /// The sleeping effect, or null.
    engine::GameObject* SleepingFx() const { return Alive(sleepingFx); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static engine::GameObject* Alive(const std::weak_ptr<engine::GameObject>& object);
    std::weak_ptr<engine::GameObject> Spawn(const std::string& fx, engine::Transform& at);
    engine::Transform& PointOf(FxTarget target) const;

    std::shared_ptr<engine::Instantiator> instantiator;
    std::weak_ptr<engine::GameObject> currentFx;
    std::weak_ptr<engine::GameObject> sleepingFx;
};

}  // namespace game
