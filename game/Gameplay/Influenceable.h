#pragma once
// Markers of which state a character is in and whether something is influencing it now.
#include <string>

#include "engine/core/Component.h"
#include "game/Gameplay/GameplayEnums.h"

namespace game {

/// Marker of a component that can be influenced.
class IInfluenceable {
public:
    virtual ~IInfluenceable() = default;
};

/// The character state of kind `Type`; IsBeingInfluenced toggles only through the two operations.
class Influenceable : public engine::Component, public IInfluenceable {
public:
    /// Set in content.
    InfluenceableType Type = InfluenceableType::Unknown;
    bool IsBeingInfluenced = false;

    virtual void StartGettingInfluenced() { IsBeingInfluenced = true; }
    void StopGettingInfluenced() { IsBeingInfluenced = false; }
};

/// A sleeping character's state.
class SleepingInfluenceable final : public Influenceable {
public:
    /// Set in content; nothing reads it.
    std::string InfluenceDebug;
    void StartGettingInfluenced() override { Influenceable::StartGettingInfluenced(); }
};

/// A sunbathing character's state.
class SunbathingInfluenceable final : public Influenceable {
public:
    void StartGettingInfluenced() override { Influenceable::StartGettingInfluenced(); }
};

}  // namespace game
