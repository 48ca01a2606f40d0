#pragma once
// Splits a config text into its inline meta record and the payload.
#include <string_view>

#include "Config.h"

namespace corvela {

/// Separates the "_meta" object from a config text.
class IMetaExtractor {
public:
    virtual ~IMetaExtractor() = default;
    /// A config with the parsed meta (default when the text has none) and the remaining text.
    /// Throws when a meta marker is present but its object is unbalanced or not valid.
    virtual Config SplitConfig(std::string_view text) const = 0;
};

}  // namespace corvela
