#pragma once
// The list of services that take part in saving.
#include <vector>

#include "ISaveable.h"

namespace corvela {

/// Saveables in registration order, duplicates allowed. Keeps references, not ownership: the container owns
/// the services for the whole run. Main thread.
class ISaveablesRegistry {
public:
    virtual ~ISaveablesRegistry() = default;
    /// Every registered saveable, in registration order.
    virtual const std::vector<ISaveable<>*>& Saveables() const = 0;
    /// Appends `saveable`, even when it is already registered.
    virtual void Register(ISaveable<>& saveable) = 0;
};

}  // namespace corvela
