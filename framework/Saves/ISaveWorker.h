#pragma once
// Writes whole saves to the save slots.
#include <cstdint>
#include <memory>

#include "detail/SaveData.h"

namespace corvela {

/// Packs and writes a save; the caller does not wait. Main thread.
class ISaveWorker {
public:
    virtual ~ISaveWorker() = default;
    /// Starts writing `saveData` (which must hold a model no one changes any more) and returns at once.
    virtual void Write(std::shared_ptr<SaveData> saveData) = 0;
    /// Writes started and not finished yet (packing, or waiting for a slot). The worker must outlive them:
    /// shutdown waits until this is 0.
    virtual std::uint64_t PendingWrites() const = 0;
    /// Saves that could not be written to the local slot so far (a read-only folder, a full disk).
    virtual std::uint64_t FailedWrites() const = 0;
};

}  // namespace corvela
