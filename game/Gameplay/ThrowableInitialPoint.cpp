/*
 * Offers this marker to its container on Awake and withdraws it on destruction; without a
 * container it stays unregistered.
 */
#include "game/Gameplay/ThrowableInitialPoint.h"

#include "engine/di/Container.h"

namespace game {

void ThrowableInitialPoint::Awake() {
    if (container) {
        registration =
            container->Bind<ThrowableInitialPoint>().FromInstance(engine::SharedFrom(*this)).Handle();
    }
}

void ThrowableInitialPoint::OnDestroy() {
    registration.Withdraw();
}

}  // namespace game
