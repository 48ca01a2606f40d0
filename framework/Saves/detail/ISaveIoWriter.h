#pragma once
// Writes the raw bytes of one save slot.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/async/Task.h"

namespace corvela {

/// The write side of a save slot. Main thread.
class ISaveIoWriter {
public:
    virtual ~ISaveIoWriter() = default;
    /// Stores `data` under `key`; true on success. `data` is read during the call only: a writer that
    /// finishes later copies it first.
    virtual engine::Task<bool> Write(std::span<const std::uint8_t> data, std::optional<std::string> key) = 0;
};

}  // namespace corvela
