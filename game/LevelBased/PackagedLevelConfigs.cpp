// Apart from the installer so that only this file parses the level configs' JSON.
#include "game/LevelBased/LevelBasedInstaller.h"

#include <memory>
#include <vector>

#include "framework/Configs/Parser.h"

namespace game {

std::shared_ptr<LevelBasedConfigs> LoadPackagedLevelBasedConfigs(engine::Resources& resources) {
    const corvela::Parser parser;
    auto configs = std::make_shared<LevelBasedConfigs>();
    configs->LevelsOrder = parser.ParseJson<StraightLevelsOrder>(resources.LoadText("Configs/levels_order"));
    configs->LevelSettings = parser.ParseJson<LevelSettings>(resources.LoadText("Configs/levels_settings"));
    for (const auto& asset : resources.ListTexts("Configs")) {
        // The underscore matters: "levels_order" and "levels_settings" lie in the same folder but
        // do not start with "level_", so they are not parsed as level arrays.
        if (!asset.name.starts_with("level_")) continue;
        auto part = parser.ParseJson<std::vector<LevelConfig>>(asset.text);
        // Appending keeps the order within each file and between files: [a, b] followed by [c]
        // gives a, b, c. Duplicate ids are kept.
        configs->LevelConfigs.insert(configs->LevelConfigs.end(), part.begin(), part.end());
    }
    return configs;
}

}  // namespace game
