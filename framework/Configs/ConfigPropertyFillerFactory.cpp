/*
 * Chooses the filler for a property by the runtime type of its descriptor. Only JSON property
 * descriptors, or types derived from them, are accepted; another descriptor throws. Each call
 * makes a new filler, and all of them share the one parser and applier held here.
 */
#include "framework/Configs/detail/ConfigPropertyFillerFactory.h"

#include <stdexcept>

#include "framework/Configs/detail/ConfigJsonPropertyAttribute.h"
#include "framework/Configs/detail/JsonConfigPropertyFiller.h"

namespace corvela {

ConfigPropertyFillerFactory::ConfigPropertyFillerFactory(std::shared_ptr<BackedUpConfigApplier> configApplier,
                                                         std::shared_ptr<const IConfigParser> parser)
    : configApplier(std::move(configApplier)), parser(std::move(parser)) {}

std::unique_ptr<ConfigPropertyFiller> ConfigPropertyFillerFactory::CreateFillerFor(
    const ConfigPropertyInfo& property) const {
    if (dynamic_cast<const ConfigJsonPropertyAttribute*>(&property.Descriptor()) == nullptr) {
        throw std::invalid_argument("Property info is of unknown type");
    }
    return std::make_unique<JsonConfigPropertyFiller>(parser, configApplier);
}

}  // namespace corvela
