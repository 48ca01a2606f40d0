#pragma once
// The throwable object of a level: thrown once, then it pops and vanishes.
#include "detail/Scaler.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace game {

/// On the root of a pickable template, next to its rigid body, its pick collider, a Throwable and a
/// Scaler. Main thread only.
class Pickable final : public engine::Component {
public:
    /// Set in content.
    Scaler* scaler = nullptr;
    /// Set in content: seconds (scaled) from the throw until the object starts to vanish.
    float unscaleDelay = 2.0f;

    /// Marks the object thrown, raises OnThrowFinished and starts the vanish countdown.
    void ThrowFinished();
    /// Starts the vanish countdown without marking the object thrown (replaces a running one).
    void StartRespawnCooldown();

    /// True once thrown; a thrown object is never thrown again.
    bool Thrown() const { return thrown; }
    /// `handler()` once the object has been thrown, until the subscription goes away.
    engine::Subscription OnThrowFinished(std::function<void()> handler) {
        return throwFinished.Subscribe(std::move(handler));
    }

private:
    engine::Routine Vanish();

    bool thrown = false;
    engine::Event<> throwFinished;
    engine::RoutineHandle countdown;
};

}  // namespace game
