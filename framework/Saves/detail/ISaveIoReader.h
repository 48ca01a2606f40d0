#pragma once
// Reads the raw bytes of one save slot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace corvela {

/// The read side of a save slot. Main thread.
class ISaveIoReader {
public:
    virtual ~ISaveIoReader() = default;
    /// The slot's bytes under `key`, or none when the slot holds nothing.
    virtual engine::Task<std::optional<std::vector<std::uint8_t>>> Read(std::optional<std::string> key) = 0;
};

}  // namespace corvela
