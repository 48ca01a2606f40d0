#pragma once
// Marker interfaces the level view sorts a level's components by. They have no members.
#include "game/Gameplay/IRespawnable.h"

namespace game {

/// An applicable that is picked (thrown or carried) by the player.
class IPickable {
public:
    virtual ~IPickable() = default;
};

/// An applicable that is invoked where it stands (no type of this game is one).
class IInvokable {
public:
    virtual ~IInvokable() = default;
};

}  // namespace game
