/*
 * Swaps the area under this object as levels change, holding the instance only through a weak
 * pointer. The container must be injected before Awake, which binds this object there; Start then
 * listens for level state changes, and a move to Started marks the instance as used. SetLevel
 * reads that mark to choose between keeping and replacing the area, and clears it for each new
 * instance.
 */
#include "game/LevelBased/PrefabLevelParent.h"

#include "engine/di/Container.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInjectors.h"

namespace game {

void PrefabLevelParent::Awake() {
    if (!container)
        throw std::logic_error(
            "PrefabLevelParent was not injected: register it with the component injectors");
    registration = container->Bind<PrefabLevelParent>().FromInstance(engine::SharedFrom(*this)).Handle();
}

void PrefabLevelParent::Start() {
    stateChanged = levelStateProvider->SubscribeLevelStateChanged([this](LevelState, LevelState to) {
        if (to == LevelState::Started) isAreaInstanceUsed = true;
    });
}

void PrefabLevelParent::OnDestroy() {
    stateChanged.Reset();
    registration.Withdraw();
}

PrefabArea* PrefabLevelParent::AreaInstance() const {
    auto area = areaInstance.lock();
    // Destruction is deferred, so the lock can still succeed on an area already asked to go; that
    // one counts as absent.
    if (!area || area->IsDestroyRequested()) return nullptr;
    return area.get();
}

void PrefabLevelParent::SetLevel(const Level& level) {
    const auto& prefab = level.AreaPrefab();
    if (!prefab)
        throw std::invalid_argument("Level " + std::to_string(level.LevelNumber()) + " has no area template");
    PrefabArea* current = AreaInstance();
    if (current && current->AreaId() == prefab->AreaId() && !forceRecreateLevel && !isAreaInstanceUsed)
        return;

    if (current) engine::Object::Destroy(current->GetGameObject());
    areaInstance.reset();
    auto* injectInto = container.get();
    engine::InstantiateDesc desc;
    desc.parent = &GetTransform();
    desc.hook = [injectInto](engine::GameObject& object) {
        for (const auto& component : object.Components())
            engine::di::ComponentInjectors::InjectInto(*component, *injectInto);
    };
    auto root = instantiator->InstantiateJson(prefab->Json(), desc, prefab->ResourcePath());
    auto* area = root->GetComponent<PrefabArea>();
    if (!area) {
        // The old area is already released and areaInstance is still empty, so after this throw
        // the next SetLevel builds from scratch.
        engine::Object::Destroy(*root);
        throw std::invalid_argument("Area template " + prefab->ResourcePath() +
                                    " has no PrefabArea on its root");
    }
    areaInstance = engine::WeakFrom(*area);
    isAreaInstanceUsed = false;
}

}  // namespace game
