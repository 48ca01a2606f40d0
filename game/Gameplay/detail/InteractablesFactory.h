#pragma once
// Instantiates pickables from the per-level-type templates of PickableObjectsForLevelTypeSettings.
#include <map>
#include <memory>
#include <string>

#include "IInteractablesFactory.h"
#include "PickableObjectsForLevelTypeSettings.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/resources/Instantiator.h"

namespace game {

/// Builds its map when the container starts; two rows of one level type are an error then. A level type
/// without a row gets the first row's template.
class InteractablesFactory final : public IInteractablesFactory, public engine::di::IInitializable {
public:
    static auto Inject() {
        return engine::di::Members(&InteractablesFactory::container,
                                   engine::di::Optional(&InteractablesFactory::instantiator),
                                   &InteractablesFactory::settings);
    }

    void Initialize() override;
    Pickable& CreatePickable(glm::vec3 position, LevelType levelType) override;
    /// The template path used for `levelType`; throws std::logic_error when the settings list none.
    const std::string& ForLevel(LevelType levelType);

private:
    void BuildMap();

    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<engine::Instantiator> instantiator;
    std::shared_ptr<PickableObjectsForLevelTypeSettings> settings;
    std::map<LevelType, std::string> pickableObjects;
    bool built = false;
};

}  // namespace game
