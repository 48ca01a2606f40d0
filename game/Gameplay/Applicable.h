#pragma once
// Base of the level objects of a known kind that can be delivered to a character.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "game/Gameplay/ApplicableProgressPointsProvider.h"
#include "game/Gameplay/GameplayEnums.h"
#include "game/Gameplay/IApplicable.h"

namespace game {

/// A level object of kind `Type`; applying it does nothing unless a subtype says otherwise. Main thread only.
class Applicable : public engine::Component, public IApplicable {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&Applicable::progressPointsProvider));
    }

    /// Set in content: the object's kind.
    InfluencerType Type = InfluencerType::Unknown;
    /// Set in content: effect template played on the character that is hit ("" for none).
    std::string fxEffect;
    /// Set in content: where on the character it plays.
    FxTarget fxTarget = FxTarget::Head;
    /// Availability flag; nothing changes it.
    bool CanBeAppliedNow = true;

    /// The progress one use of this kind is worth at the current level (0 without a points provider).
    float ProgressAddPoints() const;
    /// Does nothing here.
    void ApplyInfluence() override {}
    /// Raises OnUsageEnd with this object.
    void ProcessUsageEnd();

    /// `handler(applicable)` each time a use has ended, until the subscription goes away.
    engine::Subscription OnUsageEnd(std::function<void(Applicable&)> handler) {
        return usageEnd.Subscribe(std::move(handler));
    }

protected:
    std::shared_ptr<ApplicableProgressPointsProvider> progressPointsProvider;

private:
    engine::Event<Applicable&> usageEnd;
};

}  // namespace game
