#pragma once
// What reading one save slot gave: a model, nothing, or a failure.
#include <optional>

#include "SaveModel.h"

namespace corvela {

/// A read model (or none) and whether reading failed.
struct SaveParsingResult {
    /// The parsed save; none when the slot held nothing or reading failed.
    std::optional<corvela::SaveModel> SaveModel;
    /// True when reading, unpacking, converting or parsing failed.
    bool HasErrors = false;

    /// True when there is no model.
    bool IsEmpty() const { return !SaveModel.has_value(); }

    /// Nothing stored: no model, no errors.
    static SaveParsingResult Empty() { return {}; }
    /// Reading failed: no model, errors.
    static SaveParsingResult Corrupted() { return {std::nullopt, true}; }
};

}  // namespace corvela
