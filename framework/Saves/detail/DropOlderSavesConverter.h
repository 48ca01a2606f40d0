#pragma once
// The upgrade step that gives up on documents older than the minimum supported version.
#include "IncrementalSaveConverter.h"

namespace corvela {

/// Empties documents whose version is below the minimum: the parser then reads an empty save (a fresh header,
/// no components), so the game starts fresh.
class DropOlderSavesConverter final : public IncrementalSaveConverter {
public:
    /// `minVersionNotToDrop` is normally Serialization::MinimumVersion().
    explicit DropOlderSavesConverter(std::int32_t minVersionNotToDrop)
        : minVersionNotToDrop(minVersionNotToDrop) {}

    std::int32_t GoalVersion() const override { return minVersionNotToDrop; }
    bool CanConvertFromVersion(std::int32_t version) const override { return version < minVersionNotToDrop; }

protected:
    /// Removes every member, "header" included.
    void ConvertInternal(nlohmann::ordered_json& tree) const override;

private:
    std::int32_t minVersionNotToDrop;
};

}  // namespace corvela
