#pragma once
// The application's pause and quit notifier, as a scene component.
#include <functional>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

/// One per application. Relays the engine's pause and quit notifications (with a log line each) to
/// subscribers, in subscription order. Main thread only.
class PauseTracker final : public engine::Component {
public:
    /// `handler(isPaused)` on every pause change, until the subscription goes away.
    engine::Subscription OnApplicationPause(std::function<void(bool isPaused)> handler) {
        return applicationPause.Subscribe(std::move(handler));
    }
    /// `handler()` when the application quits, until the subscription goes away.
    engine::Subscription OnApplicationQuitting(std::function<void()> handler) {
        return applicationQuitting.Subscribe(std::move(handler));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPause(bool isPaused);
    void OnQuitting();

    engine::Event<bool> applicationPause;
    engine::Event<> applicationQuitting;
    engine::Subscription pauseSubscription;
    engine::Subscription quitSubscription;
};

}  // namespace game
