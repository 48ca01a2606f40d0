#pragma once
// One row of the model converter's component table.
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "ISaveComponent.h"

namespace corvela {

/// A component type, the document member it is written under, and how it is written and read.
struct SaveComponentType {
    /// The member name in the document ("LevelSave", "Wallet", "Ads").
    std::string Name;
    /// The component's exact type.
    std::type_index Type;
    /// The type's full name as logs write it ("corvela::LevelSave").
    std::string TypeName;
    /// The component's JSON object. Precondition: the component is of Type.
    nlohmann::ordered_json (*Write)(const ISaveComponent& component);
    /// A new component read from its JSON value; throws when the value does not match the type's shape.
    std::shared_ptr<ISaveComponent> (*Read)(const nlohmann::ordered_json& json);
};

}  // namespace corvela
