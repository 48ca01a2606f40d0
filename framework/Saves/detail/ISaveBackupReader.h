#pragma once
// A slot that keeps the previous version of its content, to fall back to when the current one is damaged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace corvela {

/// Implemented by I/O workers that keep a backup of the slot. Main thread.
class ISaveBackupReader {
public:
    virtual ~ISaveBackupReader() = default;
    /// The backup's bytes under `key`, or none. Calling it says the current content is damaged: the next
    /// write must not turn that content into the backup.
    virtual engine::Task<std::optional<std::vector<std::uint8_t>>> ReadBackup(
        std::optional<std::string> key) = 0;
    /// Says that what Read() returned decoded correctly. Until this is said (or a write succeeded) the
    /// current content is not trusted: a write then leaves the backup as it is, so the backup only ever
    /// holds a version that read back correctly.
    virtual void ConfirmReadable() = 0;
};

}  // namespace corvela
