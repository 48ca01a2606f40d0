#pragma once
// How the input module writes a screen position: "(12.0, 3.5)", one decimal, '.' as the separator.
#include <string>

#include <glm/vec2.hpp>

namespace orvane::detail {

/// "(x, y)" in fixed-point notation with one decimal, independent of the locale.
std::string VectorText(glm::vec2 value);

}  // namespace orvane::detail
