#pragma once
// Which user-interface root a window goes under.
#include <cstdint>
#include <string_view>

namespace corvela {

/// The kind of a UiRoot; every window the game opens uses Local.
enum class UiRootType : std::int32_t { Global = 0, Local = 1 };

/// "Global" or "Local"; the number for values outside the enumeration.
std::string_view UiRootTypeName(UiRootType type);

}  // namespace corvela
