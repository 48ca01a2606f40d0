/*
 * Builds config wrappers over a shared resource store: the default constructor makes its own
 * store, and wrappers from one provider read the same one.
 */
#include "framework/Configs/ResourcesConfigs.h"

#include "framework/Configs/ResourcesConfigWrapper.h"

namespace corvela {

ResourcesConfigs::ResourcesConfigs() : ResourcesConfigs(std::make_shared<engine::Resources>()) {}

ResourcesConfigs::ResourcesConfigs(std::shared_ptr<engine::Resources> resources)
    : resources(std::move(resources)) {}

std::shared_ptr<IConfigServiceWrapper> ResourcesConfigs::CreateWrapper() {
    return std::make_shared<ResourcesConfigWrapper>(resources);
}

}  // namespace corvela
