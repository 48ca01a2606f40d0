#pragma once
// Layer-mask membership of a scene object.
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace game {

struct CollisionExtension {
    /// True when the bit of `layerMask` numbered by `otherObject`'s layer is set.
    static bool IsInLayerMask(const engine::GameObject& otherObject, engine::LayerMask layerMask) {
        return engine::MaskHasLayer(layerMask, otherObject.Layer());
    }
};

}  // namespace game
