#include "game/LevelBased/Windows/LevelNumberCounter.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "framework/Ui.Shared/AnimatedValue.h"

namespace game {

void LevelNumberCounter::Start() {
    auto* counter = GetComponent<corvela::AnimatedValue>();
    if (counter == nullptr) {
        engine::Log::ErrorF("LevelNumberCounter on {0} has no AnimatedValue to drive",
                            GetGameObject().Name());
        return;
    }
    // Before the saved progress is applied there is no level to count to.
    if (levelProvider && levelProvider->CurrentLevelNumber() > 0)
        counter->SetValue(levelProvider->CurrentLevelNumber());
}

}  // namespace game
