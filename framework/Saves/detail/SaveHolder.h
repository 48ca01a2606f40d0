#pragma once
// The one-slot hand-off of the chosen save between the start-up commands.
#include <memory>

#include "SaveData.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace corvela {

/// Parks one save until it is retrieved; each parked save is retrieved once. Main thread.
class SaveHolder {
public:
    /// Parks `save`, completing a waiting retrieval at once. Throws std::logic_error when a save is already
    /// parked and not retrieved yet, or `save` is null.
    void SetSave(std::shared_ptr<SaveData> save);
    /// The parked save, as soon as there is one; the slot is then free for the next SetSave.
    engine::Task<std::shared_ptr<SaveData>> RetreiveAsync();

private:
    engine::TaskCompletionSource<std::shared_ptr<SaveData>> pending;
};

}  // namespace corvela
