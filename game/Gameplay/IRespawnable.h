#pragma once
// An object that can be put back where it started.
#include <functional>

#include "engine/base/Subscription.h"
#include "game/Gameplay/RespawnData.h"

namespace game {

/// Asks for a respawn through RespawnNeeded; whoever handles it calls OnRespawnEnd() when done.
class IRespawnable {
public:
    virtual ~IRespawnable() = default;
    virtual const game::RespawnData& RespawnData() const = 0;
    virtual void SetRespawnData(const game::RespawnData& data) = 0;
    /// `handler(respawnable)` on every respawn request, until the subscription goes away.
    virtual engine::Subscription RespawnNeeded(std::function<void(IRespawnable&)> handler) = 0;
    /// Puts the object back to its recorded pose.
    virtual void OnRespawnEnd() = 0;
};

}  // namespace game
