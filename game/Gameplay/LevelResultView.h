#pragma once
// What the level-completed card says about the level just won: the throws it took and one to three stars.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/Gameplay/PickableSpawner.h"

namespace game {

/// On the completed window's panel; fills its labels when it starts. Without the spawner (no game scene)
/// it shows nothing. Main thread only.
class LevelResultView final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&LevelResultView::pickableSpawner),
                                   engine::di::Optional(&LevelResultView::levelViewProvider));
    }

    /// Set in content: shows "Throws: " and the count.
    engine::Text* throwsText = nullptr;
    /// Set in content: the stars, first to third.
    std::vector<engine::Text*> stars;
    /// Set in content: colours of an earned and of a missed star.
    glm::vec4 earnedColour{0.98f, 0.78f, 0.2f, 1.0f};
    glm::vec4 missedColour{0.85f, 0.84f, 0.8f, 1.0f};

    /// Stars for `throws` in a level of `sleepers`: three for at most one throw per sleeper, two for at
    /// most two, one otherwise (a level without sleepers counts as one).
    static int StarsFor(int throws, int sleepers);

protected:
    void Start() override;

private:
    std::shared_ptr<PickableSpawner> pickableSpawner;
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
};

}  // namespace game
