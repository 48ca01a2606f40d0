#pragma once
// Anything that can stand in a signal's command sequence.
#include "engine/async/Task.h"

namespace corvela {

class ICommand {
public:
    virtual ~ICommand() = default;
    /// True when the command asked its sequence to run nothing further.
    virtual bool IsCanceled() const = 0;
    /// Starts the command; the task completes when it is done, or faults when it fails.
    virtual engine::Task<> Execute() = 0;
};

}  // namespace corvela
