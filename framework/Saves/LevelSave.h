#pragma once
// The saved form of level progress: the current level number, written as the component "LevelSave".
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "detail/ISaveComponent.h"

namespace corvela {

/// Level progress as saved: {"Level": int}.
struct LevelSave final : ISaveComponent {
    LevelSave() = default;
    explicit LevelSave(std::int32_t level) : Level(level) {}

    /// The current level number, 1-based (the number itself, not a level id).
    std::int32_t Level = 0;

    bool operator==(const LevelSave& other) const { return Level == other.Level; }
    /// Level numbers start at 1: no level can be built for anything else.
    void CheckValues() const override;
};

void to_json(nlohmann::ordered_json& json, const LevelSave& save);
/// Missing members keep their defaults; a member of the wrong shape throws.
void from_json(const nlohmann::ordered_json& json, LevelSave& save);

}  // namespace corvela
