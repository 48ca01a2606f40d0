#pragma once
// The level label of the game window: "Tutorial" for the first level, "Level 7" for the seventh.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/ui/Text.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// Writes the current level's name into its label once, when it starts. Main thread only.
class GameLevelNumberDisplayer final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&GameLevelNumberDisplayer::levelProvider); }

    /// Set in content: the label (null: the Text on this object).
    engine::Text* LevelText = nullptr;

    /// The label of level `levelNumber` (1-based).
    static std::string LevelName(int levelNumber);

protected:
    void Start() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider;
};

}  // namespace game
