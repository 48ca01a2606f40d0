#pragma once
// Time between a throw and the next pickable (config "objects_respawn_delay").
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

struct ObjectsRespawnConfig {
    /// Seconds between a throw and the next pickable's appearance.
    float RespawnDelay = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<ObjectsRespawnConfig>) {
    return std::tuple{corvela::JsonField{"RespawnDelay", &ObjectsRespawnConfig::RespawnDelay}};
}

}  // namespace game
