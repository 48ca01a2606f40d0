#include "framework/Input/detail/VectorText.h"

#include <fmt/format.h>

namespace orvane::detail {

std::string VectorText(glm::vec2 value) {
    // fmt ignores the global locale unless asked, so the separator is always '.'.
    return fmt::format("({:.1f}, {:.1f})", value.x, value.y);
}

}  // namespace orvane::detail
