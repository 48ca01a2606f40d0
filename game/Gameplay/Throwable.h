#pragma once
// What a pickable does to the characters it passes through.
#include <memory>
#include <string>

#include "detail/ApplicableProgressPointsProvider.h"
#include "detail/GameplayEnums.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"

namespace game {

/// On a pickable with a trigger collider: every new overlap with a collider of a character (the
/// CharacterView on that object or an ancestor) is a hit, in flight or at rest, thrown or not.
class Throwable final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&Throwable::progressPointsProvider));
    }

    /// Set in content: effect template played on the character ("" lets the character choose).
    std::string fxEffect;
    /// Set in content: where on the character it plays.
    FxTarget fxTarget = FxTarget::Head;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::di::Lazy<ApplicableProgressPointsProvider> progressPointsProvider;
};

}  // namespace game
