#pragma once
// The current level state and its change notification.
#include <functional>

#include "LevelState.h"
#include "engine/base/Subscription.h"

namespace game {

class ILevelStateProvider {
public:
    virtual ~ILevelStateProvider() = default;
    virtual LevelState CurrentState() const = 0;
    /// `handler(from, to)` on every change of state, until the subscription goes away. Main thread only.
    virtual engine::Subscription SubscribeLevelStateChanged(
        std::function<void(LevelState from, LevelState to)> handler) = 0;
};

}  // namespace game
