/*
 * Caches a weak reference to the level view, refreshed only by FindLevelView and checked on each
 * read.
 */
#include "game/Gameplay/detail/LevelViewProvider.h"

#include "engine/core/GameObject.h"

namespace game {

DrowselLevelView* LevelViewProvider::GetDrowselLevelView() const {
    auto view = drowselLevelView.lock();
    return view && !view->IsDestroyRequested() ? view.get() : nullptr;
}

void LevelViewProvider::FindLevelView() {
    // Dropped before the search, so a missing area or view yields null and not the previous
    // level's view.
    drowselLevelView.reset();
    auto* area = prefabLevelParent->AreaInstance();
    if (!area) return;
    if (auto* view = area->GetGameObject().GetComponent<DrowselLevelView>())
        drowselLevelView = engine::WeakFrom(*view);
}

}  // namespace game
