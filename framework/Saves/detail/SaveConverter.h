#pragma once
// The upgrade chain: each step is tested after the previous ones ran, so v→v+1→v+2 upgrades in one pass.
#include <vector>

#include "ISaveConverter.h"

namespace corvela {

/// ISaveConverter over a list of steps kept sorted by goal version. Steps are added while the saves module
/// installs, before any document is converted; not thread-safe against AddConverter.
class SaveConverter final : public ISaveConverter {
public:
    void AddConverter(std::shared_ptr<IncrementalSaveConverter> converter) override;
    /// Logs "Using <color=yellow>{step type}</color> to convert save into <color=green>{goal}</color>
    /// version" before each step that applies.
    std::optional<nlohmann::ordered_json> ConvertToLatest(
        std::optional<nlohmann::ordered_json> json) const override;

private:
    std::vector<std::shared_ptr<IncrementalSaveConverter>> converters;
};

}  // namespace corvela
