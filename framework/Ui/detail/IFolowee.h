#pragma once
// Something a following pop-up stays next to.
#include <optional>

#include <glm/vec3.hpp>

namespace corvela {

/// A followed thing with a world position, or none while it has nothing to show.
class IFolowee {
public:
    virtual ~IFolowee() = default;
    /// World position to follow; empty when the followed thing is gone or hidden.
    virtual std::optional<glm::vec3> Anchor() const = 0;
};

}  // namespace corvela
