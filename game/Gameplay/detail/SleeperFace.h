#pragma once
// A character's face follows its state: closed eyes and a sleepy mouth while asleep, open eyes and a smile
// while awake.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class CharacterView;

/// On a character; shows one of its two faces. Main thread only.
class SleeperFace final : public engine::Component {
public:
    /// Set in content: the character whose state is shown, and the two faces (either may be null).
    CharacterView* character = nullptr;
    engine::Transform* asleepFace = nullptr;
    engine::Transform* awakeFace = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool awake);

    bool showingAwake = false;
};

}  // namespace game
