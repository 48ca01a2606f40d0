#pragma once
// Loads a chosen save into every saveable, and collects every saveable's component into a new save.
#include <memory>

#include "detail/SaveData.h"

namespace corvela {

/// Moves whole saves between the saveables and save data. Main thread.
class ISaver {
public:
    virtual ~ISaver() = default;
    /// Loads every registered saveable from `saveData` (or prepares them all fresh for an initial save).
    /// Throws when a saveable cannot be loaded; the saveables after it are then left as they are.
    virtual void LoadFromSave(const SaveData& saveData) = 0;
    /// A new local save stamped now, with one component per registered saveable, in registration order.
    virtual std::shared_ptr<SaveData> CreateSave() = 0;
};

}  // namespace corvela
