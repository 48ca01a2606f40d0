#pragma once
// Settings asset of the throw: pick layers, force factors and clamps.
#include "engine/resources/ContentFwd.h"

#include "engine/physics/LayerMask.h"

namespace game {

/// Loaded from "Settings/ObjectThrowHandlerSettings". Authored within the ranges noted per field.
struct ObjectThrowHandlerSettings {
    /// Layers a pick ray may hit.
    engine::LayerMask throwableMask = 0;
    /// Force per scaled screen unit of horizontal drag (0 … 1).
    float xThrowForce = 0;
    /// Force per scaled screen unit of vertical drag (0 … 1).
    float yThrowForce = 0;
    /// Forward force numerator, divided by the drag's duration in seconds (0 … 30).
    float zThrowForce = 0;
    float xThrowClampMin = 0;  ///< −1000 … 1000
    float yThrowClampMin = 0;  ///< 0 … 1000
    float zThrowClampMin = 0;  ///< 0 … 1000
    float xThrowClampMax = 0;  ///< 0 … 1000
    float yThrowClampMax = 0;  ///< 0 … 1000
    float zThrowClampMax = 0;  ///< 0 … 1000
};
void ReadContent(engine::ContentObject& content, ObjectThrowHandlerSettings& value);

}  // namespace game
