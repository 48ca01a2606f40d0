/*
 * Turns a level type into a pickable template path taken from the settings, then instantiates that
 * template and returns its Pickable. Dependencies are injected through the instantiation hook,
 * using this factory's container. The type-to-path map is built once, by whichever comes first of
 * Initialize and a lookup.
 */
#include "game/Gameplay/detail/InteractablesFactory.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInjectors.h"
#include "game/Gameplay/Pickable.h"

namespace game {

void InteractablesFactory::Initialize() {
    BuildMap();
}

void InteractablesFactory::BuildMap() {
    if (built) return;
    for (const auto& row : settings->PickableObjects) {
        // emplace refuses a key that is already present, which is how a level type listed twice is
        // detected.
        if (!pickableObjects.emplace(row.Type, row.Pickable).second) {
            throw std::invalid_argument("PickableObjectsForLevelTypeSettings: level type " +
                                        std::to_string(static_cast<int>(row.Type)) + " is listed twice");
        }
    }
    built = true;
}

const std::string& InteractablesFactory::ForLevel(LevelType levelType) {
    BuildMap();
    if (auto it = pickableObjects.find(levelType); it != pickableObjects.end()) return it->second;
    if (settings->PickableObjects.empty()) {
        throw std::logic_error("PickableObjectsForLevelTypeSettings lists no pickable template");
    }
    // A level type without a row of its own gets the first row's template, so row order in the
    // settings matters.
    return settings->PickableObjects.front().Pickable;
}

Pickable& InteractablesFactory::CreatePickable(glm::vec3 position, LevelType levelType) {
    const std::string& path = ForLevel(levelType);
    if (!instantiator) throw std::logic_error("InteractablesFactory: no engine::Instantiator is bound");
    auto* injectInto = container.get();
    engine::InstantiateDesc desc;
    desc.position = position;
    desc.hook = [injectInto](engine::GameObject& object) {
        for (const auto& component : object.Components())
            engine::di::ComponentInjectors::InjectInto(*component, *injectInto);
    };
    auto root = instantiator->Instantiate(path, desc);
    auto* pickable = root->GetComponent<Pickable>();
    if (!pickable) {
        // The instance already exists here, so it is destroyed before the throw and no unusable
        // object stays in the scene.
        engine::Object::Destroy(*root);
        throw std::invalid_argument("Pickable template " + path + " has no Pickable on its root");
    }
    return *pickable;
}

}  // namespace game
