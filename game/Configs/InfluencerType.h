#pragma once
// Kinds of thrown or applied objects; the values are stored by settings assets and remote configs.
#include <array>
#include <cstdint>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

/// Kind of a thrown or applied object.
enum class InfluencerType : std::int32_t {
    Unknown = 0,
    Fire = 1,
    SecurityAlarm = 2,
    Coffee = 3,
    Electricity = 4,
    SunCream = 5,
    Water = 6,
    FireAlarm = 7,
};

constexpr auto JsonEnumNamesOf(std::type_identity<InfluencerType>) {
    using corvela::JsonEnumName;
    using T = InfluencerType;
    return std::array{JsonEnumName{T::Unknown, "Unknown"},
                      JsonEnumName{T::Fire, "Fire"},
                      JsonEnumName{T::SecurityAlarm, "SecurityAlarm"},
                      JsonEnumName{T::Coffee, "Coffee"},
                      JsonEnumName{T::Electricity, "Electricity"},
                      JsonEnumName{T::SunCream, "SunCream"},
                      JsonEnumName{T::Water, "Water"},
                      JsonEnumName{T::FireAlarm, "FireAlarm"}};
}

}  // namespace game
