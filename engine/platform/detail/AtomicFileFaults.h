#pragma once
// Test seam of WriteFileAtomically: a callback run after each step, which may throw to stand in for a
// crash at that point. Process-wide; only tests set it.
#include <functional>

namespace engine::detail {

/// The points after which WriteFileAtomically calls the fault callback.
/// `Flushing` is called on the flushing thread before a deferred flush.
enum class AtomicWriteStep { TempWritten, BackupKept, Replaced, Flushing };

/// Sets (or clears with an empty function) the callback.
void SetAtomicWriteFault(std::function<void(AtomicWriteStep)> fault);

}  // namespace engine::detail
