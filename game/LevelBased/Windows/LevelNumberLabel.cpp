#include "game/LevelBased/Windows/detail/LevelNumberLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void LevelNumberLabel::OnEnable() {
    auto* label = GetComponent<engine::Text>();
    if (label == nullptr || !levelProvider) return;
    const int number = levelProvider->CurrentLevelNumber();
    // Before the saved progress is applied there is no level to name; keep what the template says.
    if (number > 0) label->SetText(prefix + std::to_string(number));
}

}  // namespace game
