#pragma once
// Progress values of the object kinds (config "applicable_objects_settings_config").
#include <tuple>
#include <type_traits>
#include <vector>

#include "ApplicableInfo.h"
#include "ApplicableOverrideValuesInfo.h"
#include "framework/Configs/JsonField.h"

namespace game {

/// Default values per object kind and their level-dependent overrides.
struct ApplicableObjectsSettingsConfig {
    std::vector<ApplicableInfo> defaultValues;
    std::vector<ApplicableOverrideValuesInfo> overrideValues;
};

constexpr auto JsonFieldsOf(std::type_identity<ApplicableObjectsSettingsConfig>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"defaultValues", &ApplicableObjectsSettingsConfig::defaultValues},
                      JsonField{"overrideValues", &ApplicableObjectsSettingsConfig::overrideValues}};
}

}  // namespace game
