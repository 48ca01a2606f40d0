/*
 * Fills the result card once, at start, from the spawner's throw count and the level view's number
 * of characters. Without a spawner, the label and stars are hidden instead.
 */
#include "game/Gameplay/LevelResultView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "game/Gameplay/DrowselLevelView.h"

namespace game {

int LevelResultView::StarsFor(int throws, int sleepers) {
    // At least one sleeper is assumed. With three sleepers, 3 throws earn three stars, 6 earn two
    // and 7 earn one.
    const int per = std::max(sleepers, 1);
    if (throws <= per) return 3;
    if (throws <= 2 * per) return 2;
    return 1;
}

void LevelResultView::Start() {
    if (!pickableSpawner) {
        if (throwsText) throwsText->GetGameObject().SetActive(false);
        for (auto* star : stars)
            if (star) star->GetGameObject().SetActive(false);
        return;
    }
    const int throws = pickableSpawner->ThrowsThisLevel();
    const auto* view = levelViewProvider ? levelViewProvider->GetDrowselLevelView() : nullptr;
    const int sleepers = view ? static_cast<int>(view->Characters.size()) : 1;
    if (throwsText) throwsText->SetText("Throws: " + std::to_string(throws));
    const int earned = StarsFor(throws, sleepers);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetColour(static_cast<int>(i) < earned ? earnedColour : missedColour);
}

}  // namespace game
