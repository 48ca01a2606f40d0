#pragma once
// Puts its object back where it started when asked.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "game/Gameplay/IRespawnable.h"
#include "game/Gameplay/Scaler.h"

namespace game {

/// Records its object's pose when it starts; RequestRespawn() raises RespawnNeeded (nothing of the game
/// listens); OnRespawnEnd() restores the pose, stops the body and shakes the scaler's target. Main thread
/// only.
class Respawnable final : public engine::Component, public IRespawnable {
public:
    /// Set in content.
    Scaler* scaler = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::Transform* model = nullptr;

    const game::RespawnData& RespawnData() const override { return respawnData; }
    void SetRespawnData(const game::RespawnData& data) override { respawnData = data; }
    engine::Subscription RespawnNeeded(std::function<void(IRespawnable&)> handler) override {
        return respawnNeeded.Subscribe(std::move(handler));
    }
    void RequestRespawn();
    void OnRespawnEnd() override;

protected:
    void Start() override;

private:
    game::RespawnData respawnData;
    engine::Event<IRespawnable&> respawnNeeded;
};

}  // namespace game
