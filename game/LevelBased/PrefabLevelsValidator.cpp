/*
 * Compares the area id of each level config with those of the loaded templates and returns the
 * findings as rich text; a mismatch is reported, not thrown. The pass over the configs reports
 * missing and duplicate areas and marks matches in a vector parallel to the templates. The last
 * pass warns about templates left unmarked.
 */
#include "game/LevelBased/PrefabLevelsValidator.h"

#include <fmt/format.h>

#include "game/LevelBased/detail/AreaTemplates.h"

namespace game {

std::string PrefabLevelsValidator::Validate(const std::vector<LevelConfig>& configs) {
    const auto areas = detail::LoadAreaTemplates(*resources, AreasDirectory);
    std::string report = "<color=yellow>Level configs to areas prefabs matching verification:</color>\n";
    report += fmt::format("Amount of area prefabs loaded: {0};\n", areas.size());
    report += fmt::format("Amount of levels loaded: {0}\n", configs.size());

    std::vector<bool> used(areas.size(), false);
    for (const auto& config : configs) {
        bool matched = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            if (areas[i]->AreaId() != config.AreaId) continue;
            used[i] = true;
            // The first match is silent and each further one adds an error, so three templates
            // sharing an id give two lines. Scanning past the first match also marks the
            // duplicates as used.
            if (matched) {
                report += " <color=red>Error</color> Level config with id: <color=red>" + config.LevelId +
                          "</color> has multiple areas id matching!\n";
            }
            matched = true;
        }
        if (!matched) {
            report += " <color=red>Error</color> Level config with id: <color=red>" + config.LevelId +
                      "</color> hasn't matching areas prefab with id <color=red>" + config.AreaId +
                      "</color>!\n";
        }
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        if (used[i]) continue;
        report += " <color=yellow>Warning</color> Area prefab with id <color=yellow>" + areas[i]->AreaId() +
                  "</color> wasn't used in current levels list.\n";
    }
    return report;
}

}  // namespace game
