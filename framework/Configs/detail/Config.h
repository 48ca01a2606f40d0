#pragma once
// One cached config: its meta and the value text with the meta part removed.
#include <string>

#include "ConfigMeta.h"

namespace corvela {

/// A config value as the cache keeps it.
struct Config {
    /// Never absent in a config made by the cache.
    ConfigMeta meta;
    /// The config text without its meta.
    std::string value;

    bool operator==(const Config&) const = default;
};

}  // namespace corvela
