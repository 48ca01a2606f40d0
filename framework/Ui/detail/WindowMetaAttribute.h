#pragma once
// An optional identifier attached to a window class at compile time:
//   template <> inline constexpr corvela::WindowMetaAttribute
//   corvela::WindowMetaOf<game::HomeWindow>{"home"};
// Nothing in the framework reads it; tools and analytics may.
#include <string_view>

namespace corvela {

/// The identifier of a window class; empty when the class carries none.
struct WindowMetaAttribute {
    std::string_view Id;
};

/// The meta attribute of window class T (specialise to give T one).
template <class T>
inline constexpr WindowMetaAttribute WindowMetaOf{};

}  // namespace corvela
