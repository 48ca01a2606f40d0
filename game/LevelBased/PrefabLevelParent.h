#pragma once
// The game scene's object under which the current level's area lives.
#include <memory>

#include "detail/ILevelStateProvider.h"
#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"
#include "engine/resources/Instantiator.h"
#include "game/LevelBased/Level.h"
#include "game/LevelBased/PrefabArea.h"

namespace game {

/// An injectable view: once injected and awake it is bound in its container (withdrawn again when it is
/// destroyed), so the level flow finds it there. Keeps the area while no level has started in it.
/// Main thread only.
class PrefabLevelParent final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&PrefabLevelParent::levelStateProvider, &PrefabLevelParent::container,
                                   &PrefabLevelParent::instantiator);
    }

    /// Set in content: never reuse an area instance.
    bool forceRecreateLevel = false;

    /// Puts `level`'s area under this object, keeping the current instance when it is the same area and no
    /// level has started in it (and recreation is not forced). A replaced instance goes at the end of the
    /// frame.
    void SetLevel(const Level& level);
    /// The area instance in the scene, or nullptr.
    PrefabArea* AreaInstance() const;
    /// True once a level has started in the current instance.
    bool IsAreaInstanceUsed() const { return isAreaInstanceUsed; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<ILevelStateProvider> levelStateProvider;
    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<engine::Instantiator> instantiator;

    std::weak_ptr<PrefabArea> areaInstance;
    bool isAreaInstanceUsed = false;
    engine::Subscription stateChanged;
    engine::di::Registration registration;
};

}  // namespace game
