#include "game/Gameplay/ThrowableInitialPoint.h"

namespace game {

void ThrowableInitialPoint::Awake() {
    if (container) {
        registration.emplace(
            container->Bind<ThrowableInitialPoint>().FromInstance(engine::SharedFrom(*this)));
    }
}

void ThrowableInitialPoint::OnDestroy() {
    if (registration) registration->Withdraw();
    registration.reset();
}

}  // namespace game
