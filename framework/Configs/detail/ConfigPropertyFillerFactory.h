#pragma once
// Makes the filler for a config property from its descriptor.
#include <memory>

#include "ConfigPropertyFiller.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigPropertyInfo.h"

namespace corvela {

class IConfigParser;

/// Hands every filler the same applier and parser.
class ConfigPropertyFillerFactory {
public:
    ConfigPropertyFillerFactory(std::shared_ptr<BackedUpConfigApplier> configApplier,
                                std::shared_ptr<const IConfigParser> parser);

    /// A new JSON filler; throws `std::invalid_argument` ("Property info is of unknown type") for a
    /// property whose descriptor is not the JSON kind.
    std::unique_ptr<ConfigPropertyFiller> CreateFillerFor(const ConfigPropertyInfo& property) const;

    const std::shared_ptr<BackedUpConfigApplier>& ConfigApplier() const { return configApplier; }
    const std::shared_ptr<const IConfigParser>& Parser() const { return parser; }

private:
    std::shared_ptr<BackedUpConfigApplier> configApplier;
    std::shared_ptr<const IConfigParser> parser;
};

}  // namespace corvela
