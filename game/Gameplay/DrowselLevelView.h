#pragma once
// The root component of every level area: where the gameplay finds the level's pieces.
#include <vector>

#include "detail/Applicable.h"
#include "detail/CameraTargets.h"
#include "detail/GameplayEnums.h"
#include "detail/LevelViewMarkers.h"
#include "engine/core/Component.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/ThrowableInitialPoint.h"

namespace game {

/// Theme, throw origin and camera targets come from content; the lists are rebuilt by
/// InitializeLevelViewCommand before each level (active objects only, in hierarchy order). The pointers
/// point into this view's own hierarchy and live as long as it.
class DrowselLevelView final : public engine::Component {
public:
    /// Set in content: chooses the pickable template.
    game::LevelType LevelType = game::LevelType::Office;
    /// Set in content.
    game::ThrowableInitialPoint* ThrowableInitialPoint = nullptr;
    /// Set in content.
    game::CameraTargets* CameraTargets = nullptr;

    std::vector<CharacterView*> Characters;
    std::vector<Applicable*> Pickables;
    std::vector<Applicable*> Invokables;
    std::vector<IRespawnable*> Respawnables;

    /// True once a win check of the current level committed to completing it; reset with the lists.
    bool IsWinCommitted = false;

    /// How many of Characters are awake now.
    int AwakeCharacters() const {
        int awake = 0;
        for (const CharacterView* character : Characters)
            awake += character != nullptr && character->IsWokenUp() ? 1 : 0;
        return awake;
    }
};

}  // namespace game
