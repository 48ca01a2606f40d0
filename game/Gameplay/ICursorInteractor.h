#pragma once
// Something the player can pick up, carry and hand to a character.
#include <glm/vec3.hpp>

namespace game {

class CharacterView;

class ICursorInteractor {
public:
    virtual ~ICursorInteractor() = default;
    virtual bool CanInteract() const = 0;
    /// Lifts the object to `riseHeight` and starts carrying it towards `movementTarget`.
    virtual void CursorInteractionStart(float riseHeight, glm::vec3 movementTarget) = 0;
    virtual void CursorInteractionProceed(glm::vec3 moveTo) = 0;
    /// Hands the object to `influenceTarget`.
    virtual void CursorInteractionEndSuccessfully(CharacterView* influenceTarget) = 0;
    /// Puts the object back where it started.
    virtual void CursorInteractionCancel() = 0;
};

}  // namespace game
