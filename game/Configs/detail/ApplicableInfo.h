#pragma once
// Base progress value of one object kind.
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"
#include "game/Configs/InfluencerType.h"

namespace game {

/// One row of the default applicable values.
struct ApplicableInfo {
    /// The object kind this row describes.
    InfluencerType name = InfluencerType::Unknown;
    /// Base progress value of that kind, seconds.
    float seconds = 0;
    /// Carried in the config, read by no component.
    float restoreTime = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<ApplicableInfo>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"name", &ApplicableInfo::name},
                      JsonField{"seconds", &ApplicableInfo::seconds},
                      JsonField{"restoreTime", &ApplicableInfo::restoreTime}};
}

}  // namespace game
