#pragma once
// The backup config provider: the configs packaged with the app.
#include <memory>

#include "engine/resources/Resources.h"
#include "framework/Configs/IConfigServiceProvider.h"

namespace corvela {

/// "Resources Configs", priority 0; makes `ResourcesConfigWrapper`s.
class ResourcesConfigs final : public IConfigServiceProvider {
public:
    /// Over the default resources folder.
    ResourcesConfigs();
    /// Over `resources` (kept for the wrappers it makes).
    explicit ResourcesConfigs(std::shared_ptr<engine::Resources> resources);

    std::string Name() const override { return "Resources Configs"; }
    int Priority() const override { return 0; }
    std::shared_ptr<IConfigServiceWrapper> CreateWrapper() override;

private:
    std::shared_ptr<engine::Resources> resources;
};

}  // namespace corvela
