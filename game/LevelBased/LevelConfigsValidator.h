#pragma once
// Refuses level configs that parse but cannot be played, so a bad remote value never reaches a level.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/resources/Resources.h"
#include "framework/Configs/IConfigValidator.h"

namespace game {

/// Checks the properties of LevelBasedConfigs: the level list is not empty, every level has an id and an
/// area template, the order names only configured levels and its cycling and random starts lie inside the
/// main list, and delays and timers are finite and not negative. Other config objects pass. Main thread.
class LevelConfigsValidator final : public corvela::IConfigValidator {
public:
    static auto Inject() { return engine::di::Members(&LevelConfigsValidator::resources); }

    LevelConfigsValidator() = default;
    explicit LevelConfigsValidator(std::shared_ptr<engine::Resources> resources)
        : resources(std::move(resources)) {}

    /// Throws std::invalid_argument naming the first fault.
    void Check(const corvela::AutoConfigurable& filled,
               const corvela::ConfigPropertyInfo& property) const override;

private:
    std::shared_ptr<engine::Resources> resources;
};

}  // namespace game
