#pragma once
// Base of the level objects of a known kind that can be delivered to a character.
#include "engine/core/Component.h"
#include "GameplayEnums.h"

namespace game {

/// A level object of kind `Type`; applying it does nothing unless a subtype says otherwise.
class Applicable : public engine::Component {
public:
    /// Set in content: the object's kind.
    InfluencerType Type = InfluencerType::Unknown;

    /// Applies the object's influence; does nothing here.
    virtual void ApplyInfluence() {}
};

}  // namespace game
