#pragma once
// The two save slots and the container identifiers of their I/O workers.
#include <string_view>

namespace corvela {

/// A save slot. Its name is the identifier its I/O worker is bound with ("Local", "Remote").
enum class SaveOrigin { Local = 0, Remote = 1 };

/// "Local" or "Remote": the slot's name and its worker's binding identifier.
constexpr std::string_view SaveOriginId(SaveOrigin origin) {
    return origin == SaveOrigin::Local ? "Local" : "Remote";
}

}  // namespace corvela
