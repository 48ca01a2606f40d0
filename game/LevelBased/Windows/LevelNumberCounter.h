#pragma once
// Counts the AnimatedValue on its object up to the player's current level number when its window first
// shows it (the completed screen's "Level 5", counted up from 0).
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// Drives a counting label with the level number.
class LevelNumberCounter : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&LevelNumberCounter::levelProvider));
    }

protected:
    /// Once per window: the label's count starts with the card.
    void Start() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider;
};

}  // namespace game
