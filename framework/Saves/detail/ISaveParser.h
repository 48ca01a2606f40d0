#pragma once
// Save model ⇄ JSON tree.
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "SaveModel.h"

namespace corvela {

/// Reads and writes the JSON document of a save model.
class ISaveParser {
public:
    virtual ~ISaveParser() = default;
    /// The model of a document; none for no tree (or a JSON null). Throws when the document is invalid.
    virtual std::optional<SaveModel> FromJson(const std::optional<nlohmann::ordered_json>& json) const = 0;
    /// The document of `saveModel`.
    virtual nlohmann::ordered_json ToJson(const SaveModel& saveModel) const = 0;
};

}  // namespace corvela
