#pragma once
// The stored form of the config cache.
#include <string>
#include <utility>
#include <vector>

#include "Config.h"

namespace corvela {

/// Every cached config by key, in the cache's map order (first insertion).
struct CacheSave {
    /// Key and config pairs; keys are unique.
    std::vector<std::pair<std::string, Config>> configs;

    bool operator==(const CacheSave&) const = default;
};

}  // namespace corvela
