#pragma once
// The check marks of the game window: one per character of the level, as many ticked as are awake.
#include <memory>
#include <string>
#include <vector>

#include "CheckMark.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "engine/resources/Instantiator.h"
#include "engine/signals/SignalBus.h"
#include "game/Gameplay/ILevelViewProvider.h"

namespace game {

/// In the game window. When it awakes (right after the window was built and injected) it makes one mark
/// per character of the current level view, all unticked; on CharacterAwakened and CharacterFallAsleep
/// it ticks the first n marks, n the number of characters awake, whichever they are; on LevelEnding it
/// removes every mark, so later character signals change nothing. Main thread only.
class LevelProgressBar final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&LevelProgressBar::levelViewProvider, &LevelProgressBar::signalBus,
                                   &LevelProgressBar::instantiator);
    }

    /// Set in content: where the marks are created (null: this object).
    engine::Transform* checkMarksParent = nullptr;
    /// Set in content: resource path of the mark template, whose root carries a CheckMark.
    std::string checkMarkPrefab = "UI/Parts/CheckMark";
    /// Set in content: distance between the centres of neighbouring marks, canvas units; the row is
    /// centred on the parent.
    float spacing = 130.0f;

    /// The marks, in creation order (none before Awake and after LevelEnding).
    std::vector<CheckMark*> CheckMarks() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CreateMarks();
    void UpdateMarks();
    void ClearMarks();

    std::shared_ptr<ILevelViewProvider> levelViewProvider;
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<engine::Instantiator> instantiator;

    std::vector<std::weak_ptr<CheckMark>> checkMarks;
    engine::Subscription levelEnding;
    engine::Subscription characterAwakened;
    engine::Subscription characterFallAsleep;
};

}  // namespace game
