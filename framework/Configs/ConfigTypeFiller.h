#pragma once
// Fills every config property of one object, then post-processes them and tells the object.
#include <memory>
#include <vector>

#include "detail/ConfigPropertyFillerFactory.h"
#include "detail/PostProcessorsFactory.h"
#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/ConfigPropertyInfo.h"
#include "framework/Configs/IConfigValidator.h"

namespace corvela {

/// Fills config objects one at a time. Main thread.
class ConfigTypeFiller {
public:
    ConfigTypeFiller(std::shared_ptr<const ConfigPropertyFillerFactory> fillerFactory,
                     std::shared_ptr<const corvela::PostProcessorsFactory> postProcessorsFactory);

    /// Fills the properties in declaration order (a failing one is logged and skipped), post-processes them
    /// by descending priority (failures logged), then calls `IPostProcessable::PostProcess()` when the
    /// object has it (its errors propagate).
    void Fill(AutoConfigurable& classToBeFilled);
    /// The checks every filled property must pass; a value that fails one is refused as unparsable ones are.
    void SetValidators(std::vector<std::shared_ptr<IConfigValidator>> validators) {
        this->validators = std::move(validators);
    }

    const std::shared_ptr<const ConfigPropertyFillerFactory>& FillerFactory() const { return fillerFactory; }
    const std::shared_ptr<const corvela::PostProcessorsFactory>& PostProcessors() const {
        return postProcessorsFactory;
    }

private:
    std::shared_ptr<const ConfigPropertyFillerFactory> fillerFactory;
    std::shared_ptr<const corvela::PostProcessorsFactory> postProcessorsFactory;
    std::vector<const ConfigPropertyInfo*> properties;
    std::vector<std::shared_ptr<IConfigValidator>> validators;
};

}  // namespace corvela
