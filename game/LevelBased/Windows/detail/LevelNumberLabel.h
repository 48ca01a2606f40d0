#pragma once
// Shows the current level number ("Level 3") on the text label of its object each time it is enabled.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// A label with the player's current level.
class LevelNumberLabel : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&LevelNumberLabel::levelProvider));
    }

    /// Text before the number.
    std::string prefix = "Level ";

protected:
    void OnEnable() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider;
};

}  // namespace game
