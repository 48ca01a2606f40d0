#pragma once
// Save document ⇄ the bytes of the save file.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace corvela {

/// Packs a save document into file bytes and back.
class ISavePacker {
public:
    virtual ~ISavePacker() = default;
    /// The file bytes of `json` (an object). Throws when it cannot be encoded or encrypted.
    virtual std::vector<std::uint8_t> Pack(const nlohmann::ordered_json& json) const = 0;
    /// The document in `raw`; none for no bytes. Throws when the bytes are neither a packed document nor a
    /// UTF-16 JSON text of one.
    virtual std::optional<nlohmann::ordered_json> Unpack(std::span<const std::uint8_t> raw) const = 0;
};

}  // namespace corvela
