#pragma once
// A level-dependent multiplier of the applicable values.
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

/// From level `fromLevel` on, `seconds` are multiplied by `percentageOfDefault`.
struct ApplicableOverrideValuesInfo {
    /// First level number (1-based) from which the row applies.
    int fromLevel = 0;
    /// Multiplier applied to `seconds`; 1 means unchanged.
    float percentageOfDefault = 1;
};

constexpr auto JsonFieldsOf(std::type_identity<ApplicableOverrideValuesInfo>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"fromLevel", &ApplicableOverrideValuesInfo::fromLevel},
                      JsonField{"percentageOfDefault", &ApplicableOverrideValuesInfo::percentageOfDefault}};
}

}  // namespace game
