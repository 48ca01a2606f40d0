#pragma once
// A time capping shared by a group of advertisement placements.
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/Configs/JsonField.h"

namespace corvela {

/// Minimum time since the last advertisement of any placement in the group, for every placement in it.
struct PlacementsCappingSetup {
    /// Placement names.
    std::vector<std::string> PlacementsGroup;
    /// Seconds.
    float TimeCapping = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<PlacementsCappingSetup>) {
    return std::tuple{JsonField{"PlacementsGroup", &PlacementsCappingSetup::PlacementsGroup},
                      JsonField{"TimeCapping", &PlacementsCappingSetup::TimeCapping}};
}

}  // namespace corvela
