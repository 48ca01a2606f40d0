#pragma once
// The enumerations the gameplay shares. Values are fixed: settings assets and remote configs store them as
// integers. `LevelType` and `AnimationLocation` order their common members differently and are never
// converted into each other.
#include <cstdint>

#include "game/Configs/InfluencerType.h"

namespace game {

/// Theme of a level; chooses the pickable's template.
enum class LevelType : std::int32_t { Office = 0, Toilet = 1, Beach = 2, Police = 3, Gym = 4, School = 5 };

/// Kind of a character's state that can be influenced.
enum class InfluenceableType : std::int32_t { Unknown = 0, Sleep = 1, Sunbathe = 2 };

/// Where on a character an effect plays.
enum class FxTarget : std::int32_t { Head = 0, Body = 1, Feet = 2 };

/// Pose set of a character's animator ("Location" parameter).
enum class AnimationLocation : std::int32_t { Office = 0, Gym = 1, Beach = 2, Toilet = 3, School = 4 };

/// Character variant of a character's animator ("CharacterType" parameter).
enum class AnimatedCharacterType : std::int32_t {
    Default = 0,
    GymBench = 1,
    GymBike = 2,
    GymDumbbell = 3,
    ToiletWithPhone = 4,
    ToiletWitPaper = 5,
    BeachGuy = 6,
    Student = 7,
};

/// Strength of a camera shake.
enum class CameraShakeType : std::int32_t { Light = 0, Heavy = 1 };

/// Which virtual camera is live.
enum class CameraType : std::int32_t { None = 0, Home = 1, Game = 2, End = 3 };

}  // namespace game
