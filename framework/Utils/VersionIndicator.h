#pragma once
// A text label showing the app's version.
#include <string>

#include "engine/core/Component.h"

namespace corvela {

/// Sets the text label on its object to `prefix` followed by the app's version text when created.
class VersionIndicator final : public engine::Component {
public:
    std::string prefix = "v";

protected:
    void Awake() override;
};

}  // namespace corvela
