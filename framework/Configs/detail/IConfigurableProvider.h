#pragma once
// The list of config objects that start-up fills.
#include <memory>
#include <vector>

#include "framework/Configs/AutoConfigurable.h"

namespace corvela {

/// The objects to fill, one per runtime class.
class IConfigurableProvider {
public:
    virtual ~IConfigurableProvider() = default;
    /// A snapshot, in the order the objects were added.
    virtual std::vector<std::shared_ptr<AutoConfigurable>> Configurables() const = 0;
    /// Adds `obj` unless an object of the same runtime type is listed; true when it was added.
    virtual bool AddObjectToConfigure(std::shared_ptr<AutoConfigurable> obj) = 0;
};

}  // namespace corvela
