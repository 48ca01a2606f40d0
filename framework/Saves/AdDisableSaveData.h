#pragma once
// Whether the player has turned advertisements off, written as the component "Ads".
#include <nlohmann/json_fwd.hpp>

#include "detail/ISaveComponent.h"

namespace corvela {

/// The ad switch as saved: {"ShouldDisable": bool}.
struct AdDisableSaveData final : ISaveComponent {
    AdDisableSaveData() = default;
    explicit AdDisableSaveData(bool shouldDisable) : ShouldDisable(shouldDisable) {}

    /// True when interstitials and banners must not be shown.
    bool ShouldDisable = false;

    bool operator==(const AdDisableSaveData& other) const { return ShouldDisable == other.ShouldDisable; }
};

void to_json(nlohmann::ordered_json& json, const AdDisableSaveData& save);
void from_json(const nlohmann::ordered_json& json, AdDisableSaveData& save);

}  // namespace corvela
