#pragma once
// Matches level configs to the area templates under "Levels/Generated".
#include <memory>
#include <string_view>

#include "detail/ILevelsValidator.h"
#include "engine/di/Inject.h"
#include "engine/resources/Resources.h"

namespace game {

class PrefabLevelsValidator final : public ILevelsValidator {
public:
    /// Resource folder of the area templates.
    static constexpr std::string_view AreasDirectory = "Levels/Generated";

    static auto Inject() { return engine::di::Members(&PrefabLevelsValidator::resources); }

    PrefabLevelsValidator() = default;
    explicit PrefabLevelsValidator(std::shared_ptr<engine::Resources> resources)
        : resources(std::move(resources)) {}

    /// Loads every area template (in resource-path order) and reports on `configs` in their order.
    std::string Validate(const std::vector<LevelConfig>& configs) override;

private:
    std::shared_ptr<engine::Resources> resources;
};

}  // namespace game
