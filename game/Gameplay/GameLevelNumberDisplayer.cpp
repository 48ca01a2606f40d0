#include "game/Gameplay/detail/GameLevelNumberDisplayer.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace game {

std::string GameLevelNumberDisplayer::LevelName(int levelNumber) {
    return levelNumber == 1 ? "Tutorial" : "Level " + std::to_string(levelNumber);
}

void GameLevelNumberDisplayer::Start() {
    if (!levelProvider)
        throw std::logic_error(
            "GameLevelNumberDisplayer was not injected: register it with the component injectors");
    auto* label = LevelText ? LevelText : GetComponent<engine::Text>();
    if (!label) return;
    const int number = levelProvider->CurrentLevelNumber();
    // Before the saved progress is applied there is no level to name; keep what the template says.
    if (number > 0) label->SetText(LevelName(number));
}

}  // namespace game
