#pragma once
// Writes whole saves to the save slots.
#include <memory>

#include "SaveData.h"

namespace corvela {

/// Packs and writes a save; the caller does not wait. Main thread.
class ISaveWorker {
public:
    virtual ~ISaveWorker() = default;
    /// Starts writing `saveData` (which must hold a model no one changes any more) and returns at once.
    virtual void Write(std::shared_ptr<SaveData> saveData) = 0;
};

}  // namespace corvela
