#pragma once
// Refuses level configs that parse but cannot be played, so a bad remote value never reaches a level.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/resources/Resources.h"
#include "framework/Configs/IConfigValidator.h"

namespace game {

namespace detail {
class AreaTemplatesReadAhead;
}

/// Checks the properties of LevelBasedConfigs: the level list is not empty, every level has an id and an
/// area template, the order names only configured levels and its cycling and random starts lie inside the
/// main list, and delays and timers are finite and not negative. Other config objects pass. Main thread.
/// The areas are read ahead from the moment the container completes (a frame before the configs are applied
/// at start-up).
class LevelConfigsValidator final : public corvela::IConfigValidator, public engine::di::IInitializable {
public:
    static auto Inject() { return engine::di::Members(&LevelConfigsValidator::resources); }

    LevelConfigsValidator();
    explicit LevelConfigsValidator(std::shared_ptr<engine::Resources> resources);
    ~LevelConfigsValidator() override;

    /// Starts reading every area of the content's area folder on a thread of its own.
    void Initialize() override;

    /// Throws std::invalid_argument naming the first fault.
    void Check(const corvela::AutoConfigurable& filled,
               const corvela::ConfigPropertyInfo& property) const override;

private:
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<const detail::AreaTemplatesReadAhead> readAhead;
};

}  // namespace game
