#pragma once
// The chain of upgrade steps run on every save document before it is read.
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "IncrementalSaveConverter.h"

namespace corvela {

/// Upgrades save documents written with older serialization versions.
class ISaveConverter {
public:
    virtual ~ISaveConverter() = default;
    /// Adds a step; steps run in GoalVersion order, equal goals in the order they were added.
    virtual void AddConverter(std::shared_ptr<IncrementalSaveConverter> converter) = 0;
    /// The document after every applicable step; none for none. Throws what a step throws.
    virtual std::optional<nlohmann::ordered_json> ConvertToLatest(
        std::optional<nlohmann::ordered_json> json) const = 0;
};

}  // namespace corvela
