#pragma once
// Creates the level's interactable objects.
#include <glm/glm.hpp>

#include "GameplayEnums.h"

namespace game {

class Pickable;

/// Main thread only.
class IInteractablesFactory {
public:
    virtual ~IInteractablesFactory() = default;
    /// A new pickable of `levelType`'s template, injected, at the scene root with its root at `position`
    /// (world; the template's rotation). The object belongs to the scene.
    virtual Pickable& CreatePickable(glm::vec3 position, LevelType levelType) = 0;
};

}  // namespace game
