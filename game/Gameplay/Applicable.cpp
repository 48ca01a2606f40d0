/*
 * Asks the optional points provider what one use is worth and raises the usage-end event.
 */
#include "game/Gameplay/Applicable.h"

namespace game {

float Applicable::ProgressAddPoints() const {
    return progressPointsProvider ? progressPointsProvider->CalculatePointsForApplicable(Type) : 0.0f;
}

void Applicable::ProcessUsageEnd() {
    usageEnd.Raise(*this);
}

}  // namespace game
