#pragma once
// Which object kinds may influence which character states.
#include <memory>

#include "InteractionCompatibilitySettings.h"
#include "engine/di/Inject.h"

namespace game {

/// Answers from the first matching row of InteractionCompatibilitySettings.
class InteractionCompatibilityChecker {
public:
    static auto Inject() { return engine::di::Members(&InteractionCompatibilityChecker::settings); }

    /// The first row of `influenceable` lists `influencer`.
    bool CanInteractWithInfluenceable(InfluencerType influencer, InfluenceableType influenceable) const;
    /// The first row listing `influencer` is the row of `influenceable`.
    bool CanInteractWithInfluencer(InfluencerType influencer, InfluenceableType influenceable) const;

private:
    std::shared_ptr<InteractionCompatibilitySettings> settings;
};

}  // namespace game
