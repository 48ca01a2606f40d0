#pragma once
// Finds the DrowselLevelView on the root of the loaded level area.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/LevelBased/PrefabLevelParent.h"

namespace game {

/// Holds the level parent (an injectable view, bound once the game scene is there) through a lazy handle,
/// resolved on first use.
class LevelViewProvider final : public ILevelViewProvider {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&LevelViewProvider::prefabLevelParent));
    }

    DrowselLevelView* GetDrowselLevelView() const override;
    void FindLevelView() override;

private:
    engine::di::Lazy<PrefabLevelParent> prefabLevelParent;
    std::weak_ptr<DrowselLevelView> drowselLevelView;
};

}  // namespace game
